#pragma once
// Places every picture of a catalogue on its atlas and checks the rules the
// image store relies on: the pictures are numbered 0..n-1 without holes, each
// atlas holds exactly its number of regions, a picture as large as its atlas
// stands alone on it at (0, 0), every other region keeps 3 pixels from the
// atlas edges and from every other region, every packed atlas has a region at
// (3, 3), pins are honoured, and the atlases that each root frame meets come
// in the order written in the catalogue.

#include <string>
#include <vector>

#include "tools/art/Catalogue.h"

namespace tools::art {

struct Region {
    int atlas = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class AtlasLayout {
public:
    std::vector<Region> regions;  // by picture index
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }

    static AtlasLayout build(const Catalogue& catalogue);

    // The placement rules alone, for any region table.
    static std::vector<std::string> verify(const std::vector<AtlasSpec>& atlases, const std::vector<Region>& regions);

private:
    void checkCatalogue(const Catalogue& c);
    void checkFrames(const Catalogue& c);
};

}  // namespace tools::art
