// art_gen: checks the picture catalogue, packs the atlases, draws every
// picture and writes the atlases, a contact sheet and the embedding source.
//
//   art_gen <catalogue> <output folder>      everything
//   art_gen --check <catalogue>              the checks and the packing only

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/art/AtlasLayout.h"
#include "tools/art/AtlasWriter.h"
#include "tools/art/Catalogue.h"
#include "tools/art/Recipes.h"

int main(int argc, char** argv) {
    using namespace tools::art;
    bool checkOnly = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: art_gen <catalogue> <output folder> | art_gen --check <catalogue>\n");
        return 2;
    }
    Catalogue c = Catalogue::load(checkOnly ? argv[2] : argv[1]);
    AtlasLayout layout = AtlasLayout::build(c);
    for (const Picture& p : c.pictures)
        if (!Recipes::known(p.recipe))
            layout.errors.push_back("picture " + std::to_string(p.index) + " (line " + std::to_string(p.line) +
                                    "): unknown recipe '" + p.recipe + "'");
    if (!layout.ok()) {
        for (const std::string& e : layout.errors) std::fprintf(stderr, "art_gen: %s\n", e.c_str());
        return 1;
    }
    if (checkOnly) {
        std::printf("art_gen: %zu pictures on %zu atlases, all rules hold\n", c.pictures.size(), c.atlases.size());
        return 0;
    }
    auto errors = AtlasWriter::write(c, layout, argv[2]);
    for (const std::string& e : errors) std::fprintf(stderr, "art_gen: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
