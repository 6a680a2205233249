/*
 * Breaks text into lines and composes their picture, leaving measuring and glyph drawing to the
 * implementation's virtual calls. layout splits the text at line breaks and passes each paragraph
 * to wrapParagraph, which appends measured lines to the result; render later places one picture
 * per line of it. Lines are broken at the unscaled size, so the scale given to render never
 * changes where they break.
 */
#include "platform/TextService.h"

#include <algorithm>
#include <cmath>

namespace platform {

using core::types::Ref;

namespace {

// The end of the UTF-8 character that starts at `i`.
size_t nextChar(std::string_view s, size_t i) {
    // Bytes of the form 10xxxxxx continue a character, so a cut at the result does not split one.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

TextLayout TextService::layout(std::string_view text, const TextFormat& format, double boxWidth) {
    TextLayout out;
    if (text.empty()) return out;
    Metrics m = metrics(format.font, format.size);
    out.lineHeight = m.height;
    out.ascent = m.ascent;
    // A box of 100 leaves 96 for a line. One narrower than its gutters still gets 1, because 0
    // means no wrapping.
    double wrap = boxWidth > 0 ? std::max(boxWidth - 2 * GUTTER, 1.0) : 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        wrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                      format, wrap, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
        // After a final break, start equals the text's size and the next pass adds an empty line:
        // "a\n" gives two lines.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    for (const auto& line : out.lines) out.textWidth = std::max(out.textWidth, line.width);
    out.textHeight = out.lineHeight * double(out.lines.size());
    return out;
}

void TextService::wrapParagraph(std::string_view para, const TextFormat& format, double wrap, TextLayout& out) {
    auto measure = [&](std::string_view s) { return measureRun(format.font, format.size, s); };
    auto emit = [&](std::string_view s) { out.lines.push_back({std::string(s), measure(s)}); };
    if (wrap <= 0 || para.empty()) {
        emit(para);
        return;
    }
    std::string_view rest = para;
    while (!rest.empty()) {
        // Take whole words (each with the spaces after it) while the line,
        // less its trailing spaces, fits.
        size_t taken = 0;
        while (taken < rest.size()) {
            size_t wordEnd = rest.find(' ', taken);
            if (wordEnd == std::string_view::npos) wordEnd = rest.size();
            // With 10 pixels a character and a wrap of 50, "aaa bb" measures 60, so taken stays 4
            // and the line is "aaa". Leading spaces are taken unmeasured; when the first word does
            // not fit behind them, they become an empty line.
            if (wordEnd > taken && measure(rest.substr(0, wordEnd)) > wrap) break;
            size_t next = rest.find_first_not_of(' ', wordEnd);
            taken = next == std::string_view::npos ? rest.size() : next;
        }
        if (taken == 0) {
            // The first word alone is too wide: as many characters as fit,
            // at least one.
            size_t cut = nextChar(rest, 0);
            while (cut < rest.size() && rest[cut] != ' ') {
                size_t n = nextChar(rest, cut);
                if (measure(rest.substr(0, n)) > wrap) break;
                cut = n;
            }
            taken = cut;
        }
        emit(trimRight(rest.substr(0, taken)));
        rest.remove_prefix(taken);
        // A single character wider than the line leaves its spaces in front; they are skipped so
        // that the next line does not start with them. When only spaces remain, npos is cut to the
        // size.
        if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
}

Ref<BitmapData> TextService::render(const TextLayout& layout, const TextFormat& format, double boxWidth,
                                    double boxHeight, double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return {};
    // A box beyond the largest picture is cut to it.
    auto side = [scale](double v) {
        // The small subtraction absorbs rounding noise: 100 * 1.1 is slightly above 110 and would
        // otherwise become 111.
        double px = std::ceil(v * scale - 1e-9);
        return px > 0 ? int(std::min(px, double(BitmapData::MAX_SIDE))) : 0;
    };
    int w = side(boxWidth), h = side(boxHeight);
    if (w <= 0 || h <= 0) return {};
    Ref<BitmapData> img = core::types::make<BitmapData>(w, h);
    if (img->empty()) return img;
    double gutter = GUTTER * scale;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // Computed from the index rather than summed, so rounding does not build up: a height of
        // 14.5 at scale 1 gives 2, 17, 31.
        int y = int(std::lround(gutter + double(i) * layout.lineHeight * scale));
        if (y >= h) break;
        const auto& line = layout.lines[i];
        if (line.text.empty()) continue;
        Ref<BitmapData> run = renderRun(format.font, format.size * scale, line.text, format.color);
        if (!run || run->empty()) continue;
        double x = gutter;
        // For a picture 100 wide and a run of 40, centred text starts at 30 and right-aligned
        // text, at scale 1, at 58.
        if (format.align == TextAlign::Center)
            x = (w - run->width()) / 2.0;
        else if (format.align == TextAlign::Right)
            x = w - gutter - run->width();
        img->drawOver(*run, int(std::lround(x)), y);
    }
    return img;
}

}  // namespace platform
