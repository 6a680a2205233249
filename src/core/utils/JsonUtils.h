#pragma once
// Writer and reader of the record text: the JSON-like text in which every
// record of the local store is kept. Every scalar is written as a quoted
// text (numbers and Booleans included), and keys and scalars go through an
// escape step of the program's own: Russian letters become \u code forms,
// and a table of characters becomes "%" plus the character's index, so the
// stored text holds no quote, bracket, comma, colon, blank or line break
// inside a key or scalar. The reader is a forgiving single-pass character
// machine: it never fails, and damaged text gives a partial tree or none.

#include <string>

#include "core/types/Object.h"

namespace core::utils {

class JsonUtils {
public:
    // The record's text; no record gives the empty text. With `coding` off,
    // keys and scalars go through the unescape step instead.
    static std::string jsonEncoding(const core::types::Ref<core::types::Object>& record,
                                    bool coding = true);
    // The outermost map of the text (every scalar in it a text), or null
    // when the text holds no "{".
    static core::types::Ref<core::types::Object> jsonDecode(const std::string& text);
    // The escape step when `coding` is set, else the unescape step.
    static std::string convert(const std::string& text, bool coding);

    // Containers nested deeper than this end the reading there, as if the
    // text ended: a tree that deep cannot come from a record of this program.
    static constexpr size_t MAX_DEPTH = 256;
};

}  // namespace core::utils
