#pragma once
// Packs rectangles onto one atlas sheet, keeping GAP pixels between any two
// rectangles and between every rectangle and the sheet's edges (max-rects,
// best short side fit). A rectangle as large as the sheet takes the whole
// sheet instead, with no margin.

#include <optional>
#include <vector>

namespace tools::art {

class Packer {
public:
    static constexpr int GAP = 3;

    struct Item {
        int id = 0;
        int width = 0;
        int height = 0;
        bool pinned = false;
        int x = 0;  // the required place when pinned
        int y = 0;
    };
    struct Place {
        int id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The places in the order of the items given, or nothing when they do not fit.
    static std::optional<std::vector<Place>> pack(int sheetWidth, int sheetHeight, const std::vector<Item>& items);

private:
    struct Rect {
        int x, y, w, h;
    };
    static void cut(std::vector<Rect>& free, const Rect& used);
};

}  // namespace tools::art
