#pragma once
// A timeline item that creates a text field with fixed settings. An empty
// alignment is stored as "left".

#include <string>

#include "core/display/clip/clip_frame/FrameItemClip.h"

namespace core::display::clip::clip_frame {

class FrameItemText : public FrameItemClip {
public:
    // `color` is the decimal text of 0xRRGGBB ("16777215" is white).
    FrameItemText(std::string name, std::string blend_mode, int width, int height, std::string text, int size,
                  std::string color, std::string align, std::string font, bool input, bool multiline,
                  int max_chars);

    int width;
    int height;
    std::string text;
    int size;
    std::string color;
    std::string align;
    std::string font;
    bool input;
    bool multiline;
    int max_chars;

protected:
    core::types::Ref<Clip> newNode() override;
};

}  // namespace core::display::clip::clip_frame
