#pragma once
// LZW packing of a text into a list of whole numbers, and conversions
// between texts and lists of their 16-bit character codes.
//
// A packed list starts with the smallest and the largest character code of
// the text; the dictionary starts with one entry per code in that range, so
// the rest of the list are indexes into it.

#include <cstddef>
#include <string>

#include "core/types/Array.h"
#include "core/types/RefCounted.h"

namespace core::utils {

class TextEncoder {
public:
    // The longest text `decode` gives, in 16-bit character codes. A list of
    // n indexes may stand for a text of about n * n / 2 codes, so a longer
    // one is refused (the empty text and a trace line) before it is built.
    static constexpr std::size_t MAX_TEXT_UNITS = std::size_t(1) << 20;

    // The packed list; the empty text gives the empty list.
    static types::Ref<types::Array> encode(const std::string& text);
    // The text back; the empty list gives the empty text. The list is
    // consumed: it is empty afterwards. A list that no text packs to (an
    // index past the dictionary among them), or one whose text would pass
    // MAX_TEXT_UNITS, gives the empty text and a trace line.
    static std::string decode(const types::Ref<types::Array>& list);
    // The text's 16-bit character codes, in order.
    static types::Ref<types::Array> strToIndexes(const std::string& text);
    // The text of the given character codes (each taken modulo 65536).
    static std::string indexesToStr(const types::Ref<types::Array>& list);
};

}  // namespace core::utils
