/*
 * Looks up an embedded face for each family name and registers a copy of its bytes under that
 * name.
 */
#include "config/FontsFiles.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config/FontAssets.h"
#include "platform/TextService.h"

namespace config {

void FontsFiles::init() {
    platform::TextService* text = platform::TextService::current();
    if (!text) return;
    auto add = [text](std::string_view family) {
        // An alias repeats a face's bytes: "Arial" carries those of Liberation Sans.
        const auto bytes = FontAssets::forFamily(family).bytes();
        text->registerFont(std::string(family), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    add(FontAssets::SANS);
    add(FontAssets::SERIF);
    for (const char* family : FAMILIES) add(family);
}

}  // namespace config
