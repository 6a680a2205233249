// font_embed OUT.cpp (FAMILY regular|bold FILE.ttf)...
//
// Writes the table of config::FontAssets with the bytes of each face. Fails
// (exit status 1) when a file is missing or is not a TrueType/OpenType font,
// so that a machine without the fonts cannot build a game without text.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/embed/AssetSource.h"
#include "tools/embed/ByteLiteral.h"

using tools::embed::AssetSource;
using tools::embed::ByteLiteral;

namespace {

struct Face {
    std::string family;
    bool bold = false;
    std::vector<std::uint8_t> bytes;
};

bool looksLikeFont(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12) return false;
    const std::uint32_t tag = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                              std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
    return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4f54544fu /* OTTO */;
}

std::string source(const std::vector<Face>& faces) {
    std::vector<AssetSource::Row> rows;
    for (const Face& f : faces)
        rows.push_back({ByteLiteral::quote(f.family) + (f.bold ? ", true" : ", false"), &f.bytes});
    return AssetSource::write("font_embed", "config/FontAssets.h", "FontAsset", "FontAssets", rows);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 5 || (argc - 2) % 3 != 0)
            throw std::runtime_error("usage: font_embed OUT.cpp (FAMILY regular|bold FILE)...");
        std::vector<Face> faces;
        for (int i = 2; i + 2 < argc; i += 3) {
            Face f;
            f.family = argv[i];
            const std::string weight = argv[i + 1];
            if (weight != "regular" && weight != "bold")
                throw std::runtime_error("weight must be regular or bold, not " + weight);
            f.bold = weight == "bold";
            f.bytes = ByteLiteral::readFile(argv[i + 2]);
            if (!looksLikeFont(f.bytes))
                throw std::runtime_error(std::string(argv[i + 2]) + " is not a TrueType font");
            for (const Face& g : faces)
                if (g.family == f.family && g.bold == f.bold)
                    throw std::runtime_error("face given twice: " + f.family + " " + weight);
            faces.push_back(std::move(f));
        }
        ByteLiteral::writeFile(argv[1], source(faces));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "font_embed: %s\n", e.what());
        return 1;
    }
    return 0;
}
