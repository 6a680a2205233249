#pragma once
// A text broken into lines for a box: the lines as shown, the width of each
// at the text's size, the height of one line, and the size of the whole
// laid-out text (the widest line and the lines' total height), without the
// box's gutter.

#include <string>
#include <vector>

namespace platform {

struct TextLayout {
    struct Line {
        std::string text;
        double width = 0;
    };
    std::vector<Line> lines;
    double lineHeight = 0;
    double ascent = 0;
    double textWidth = 0;
    double textHeight = 0;
};

}  // namespace platform
