#pragma once
// The one text service of the program: it measures and rasterises text for
// the native display list and for the GPU layer alike, so that a text takes
// the same lines and the same bounds on both back ends.
//
// Fonts are found by family name. The program registers its embedded font
// bytes at start (`registerFont`); a family that was not registered falls
// back on its metric-compatible stand-in ("Arial", "Helvetica" and
// "HelveticaNeue" on the sans family, "Times New Roman" and "Times" on the
// serif one), and any other family on the sans one.
//
// Text boxes keep a gutter of GUTTER pixels on every side, inside which the
// lines are laid out: broken at line breaks ("\n", "\r", "\r\n") and
// wrapped between words to the box's width (inside a word when the word
// alone is too wide), each line aligned left, centred or right.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Service.h"
#include "platform/TextFormat.h"
#include "platform/TextLayout.h"

namespace platform {

class TextService : public Service<TextService> {
public:
    static constexpr double GUTTER = 2;

    struct Metrics {
        double ascent = 0;   // above the baseline
        double descent = 0;  // below it, positive
        double height = 0;   // one line's height
    };

    // Registers TrueType or OpenType bytes under the family name (a later
    // registration of the name replaces it). False, with a trace line, when
    // the bytes are no font.
    virtual bool registerFont(const std::string& family, std::vector<uint8_t> bytes) = 0;

    // The advance width of one run of text (no line breaks) at `size`
    // pixels.
    virtual double measureRun(const std::string& family, double size, std::string_view text) = 0;
    virtual Metrics metrics(const std::string& family, double size) = 0;
    // One run of text in the colour (0xRRGGBB), premultiplied: as wide as
    // its advance (rounded up), as high as one line, the baseline at the
    // ascent. Null for an empty run or an unusable font.
    virtual core::types::Ref<BitmapData> renderRun(const std::string& family, double size, std::string_view text,
                                                   uint32_t rgb) = 0;

    // Lays out the text for a box `boxWidth` wide (0 or less: no wrapping).
    TextLayout layout(std::string_view text, const TextFormat& format, double boxWidth);

    // Draws a laid-out text into a picture of the box's size times `scale`
    // (rounded up), the glyphs rasterised at the scaled size so that they
    // are sharp on screen; lines below the box are cut. Null for an empty
    // box.
    core::types::Ref<BitmapData> render(const TextLayout& layout, const TextFormat& format, double boxWidth,
                                        double boxHeight, double scale);

private:
    void wrapParagraph(std::string_view para, const TextFormat& format, double wrapWidth, TextLayout& out);
};

}  // namespace platform
