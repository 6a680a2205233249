/*
 * Converts between UTF-8 and 16-bit code units, and repairs UTF-8, with one shared decoder and one
 * shared encoder. `walk` takes the bytes apart through `next` and hands each character to a
 * callback that writes it in the wanted form. A cut-off end is reported and not replaced, so the
 * callers can differ: `decodeStream` keeps those bytes for the next piece, while `toUtf16` and
 * `sanitize` put a single U+FFFD in their place.
 */
#include "core/utils/Utf8.h"

namespace core::utils {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class Step { Char, Bad, Short };

struct Decoded {
    Step step;
    std::size_t length;  // bytes taken (Char, Bad) or seen so far (Short)
    char32_t code;
};

// One character at the front of `s`. A bad sequence takes its longest valid
// beginning (at least one byte); a valid beginning cut off by the end of `s`
// is Short.
Decoded next(std::string_view s) {
    // `s` must not be empty; `walk` calls this only while bytes remain.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return {Step::Char, 1, b0};
    std::size_t need;
    char32_t code;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {Step::Bad, 1, kReplacement};
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= s.size()) return {Step::Short, i, 0};
        const auto b = static_cast<unsigned char>(s[i]);
        const unsigned char min = i == 1 ? lo : 0x80, max = i == 1 ? hi : 0xBF;
        // The length leaves out the offending byte, which is then decoded afresh: E2 82 41 gives
        // one U+FFFD for the first two bytes, then "A".
        if (b < min || b > max) return {Step::Bad, i, kReplacement};
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    return {Step::Char, need, code};
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Calls `f` with each character of `s`; returns how many bytes at the end
// form a cut-off character (left undecoded).
template <class F>
std::size_t walk(std::string_view s, F&& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        const Decoded d = next(s.substr(i));
        if (d.step == Step::Short) return s.size() - i;
        f(d.code);
        i += d.length;
    }
    return 0;
}

}  // namespace

std::u16string Utf8::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    auto put = [&out](char32_t c) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        }
    };
    if (walk(text, put) > 0) put(kReplacement);
    return out;
}

std::string Utf8::fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            // The second half of the pair is used up; read again, it would count as a lone
            // surrogate and add a U+FFFD.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append(out, kReplacement);
        } else {
            append(out, u);
        }
    }
    return out;
}

std::string Utf8::decodeStream(std::string& tail, std::string_view bytes) {
    std::string in = std::move(tail);
    in.append(bytes);
    std::string out;
    out.reserve(in.size());
    const std::size_t cut = walk(in, [&out](char32_t c) { append(out, c); });
    // At most three bytes are kept. This runs even when cut is 0, since `tail` was moved from
    // above and must be set to empty.
    tail = in.substr(in.size() - cut);
    return out;
}

std::string Utf8::sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    if (walk(bytes, [&out](char32_t c) { append(out, c); }) > 0) append(out, kReplacement);
    return out;
}

}  // namespace core::utils
