#pragma once
// Draws every picture of a laid-out catalogue onto its atlas and writes the
// atlas PNGs, a contact sheet of all atlases, and the C++ source that embeds
// the region table and the atlases' packed pixels (platform/PackedPixels.h).

#include <string>
#include <vector>

#include "tools/art/AtlasLayout.h"
#include "tools/art/Catalogue.h"

namespace tools::art {

class AtlasWriter {
public:
    // Returns the errors met; writes nothing that is only half made.
    static std::vector<std::string> write(const Catalogue& catalogue, const AtlasLayout& layout, const std::string& outDir);
};

}  // namespace tools::art
