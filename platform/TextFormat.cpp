/*
 * Turns the alignment and colour texts of a text field into the values TextFormat holds.
 */
#include "platform/TextFormat.h"


#include "core/types/Numbers.h"

namespace platform {

TextAlign TextFormat::alignFromName(std::string_view name) {
    if (name == "center") return TextAlign::Center;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Left;
}

uint32_t TextFormat::colorFromText(std::string_view text) {
    // The mask drops higher bits: "16777217" (0x1000001) gives 1.
    return uint32_t(core::types::Numbers::parseInt(text)) & 0xFFFFFFu;
}

}  // namespace platform
