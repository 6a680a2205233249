#pragma once
// How a text field draws its text: font family, size in pixels, colour and
// horizontal alignment in its box.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "Arial";
    double size = 12;
    // 0xRRGGBB.
    uint32_t color = 0;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextFormat&) const = default;

    // "center" and "right"; anything else is left.
    static TextAlign alignFromName(std::string_view name);
    // The colour of a decimal text such as "16711680" (red): its leading
    // whole number, kept to 24 bits; black when there is none.
    static uint32_t colorFromText(std::string_view text);
};

}  // namespace platform
