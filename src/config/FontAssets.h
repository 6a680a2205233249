#pragma once
// The fonts embedded in the executable (TrueType files of the Liberation
// families, taken from the build machine at build time), and the choice of a
// face for a family name that a text asks for.

#include <cstddef>
#include <span>
#include <string_view>

namespace config {

struct FontAsset {
    const char* family;  // the face's own family name, "Liberation Sans"
    bool bold;
    const unsigned char* data;
    std::size_t size;

    std::span<const unsigned char> bytes() const { return {data, size}; }
};

class FontAssets {
public:
    static constexpr std::string_view SANS = "Liberation Sans";
    static constexpr std::string_view SERIF = "Liberation Serif";

    // Every embedded face.
    static std::span<const FontAsset> all();

    // The face of one embedded family and weight; null when it is not embedded.
    static const FontAsset* find(std::string_view family, bool bold) {
        for (const FontAsset& f : all())
            if (family == f.family && bold == f.bold) return &f;
        return nullptr;
    }

    // The face that stands for a family named by a text: the serif families
    // take Liberation Serif; everything else, "HelveticaNeue", "Arial", the
    // empty name and names no face supplies, takes Liberation Sans. Only the
    // regular faces are embedded: no text asks for another weight.
    static const FontAsset& forFamily(std::string_view name) {
        const FontAsset* f = find(isSerif(name) ? SERIF : SANS, false);
        if (!f) f = find(SANS, false);
        return f ? *f : all().front();
    }

private:
    static bool isSerif(std::string_view name) {
        return name == "Times New Roman" || name == SERIF;
    }
};

}  // namespace config
