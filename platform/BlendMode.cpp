/*
 * Maps blend modes to and from their names by scanning one small table in either direction, so a
 * mode's name reads back as the same mode. Matching is exact and case-sensitive: "Add" finds no
 * row and gives Normal.
 */
#include "platform/BlendMode.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// A mode added to the enum needs a row here; without one it prints as "normal" and its name reads
// as Normal.
constexpr std::array<std::pair<BlendMode, const char*>, 14> NAMES{{
    {BlendMode::Normal, "normal"},
    {BlendMode::Add, "add"},
    {BlendMode::Multiply, "multiply"},
    {BlendMode::Screen, "screen"},
    {BlendMode::Layer, "layer"},
    {BlendMode::Darken, "darken"},
    {BlendMode::Lighten, "lighten"},
    {BlendMode::Difference, "difference"},
    {BlendMode::Subtract, "subtract"},
    {BlendMode::Invert, "invert"},
    {BlendMode::Alpha, "alpha"},
    {BlendMode::Erase, "erase"},
    {BlendMode::Overlay, "overlay"},
    {BlendMode::Hardlight, "hardlight"},
}};

}  // namespace

BlendMode blendModeFromName(std::string_view name) {
    for (const auto& [mode, text] : NAMES)
        if (name == text) return mode;
    return BlendMode::Normal;
}

const char* blendModeName(BlendMode mode) {
    for (const auto& [m, text] : NAMES)
        if (m == mode) return text;
    return "normal";
}

bool blendModeDrawsOwn(BlendMode mode) {
    return mode == BlendMode::Add || mode == BlendMode::Multiply || mode == BlendMode::Screen ||
           mode == BlendMode::Erase;
}

}  // namespace platform
