#pragma once
// UTF-8 helpers for texts that come from outside or that are handled as
// 16-bit character codes. Malformed input never stops a conversion: each bad
// sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace core::utils {

class Utf8 {
public:
    // The 16-bit character codes of a text (characters beyond U+FFFF as
    // surrogate pairs).
    static std::u16string toUtf16(std::string_view text);
    // The text of 16-bit character codes; a surrogate without its partner
    // becomes U+FFFD.
    static std::string fromUtf16(std::u16string_view units);

    // Decodes a byte stream that arrives in pieces. A character cut off at
    // the end of `bytes` is kept in `tail` and completed by the next piece;
    // the result holds only whole characters.
    static std::string decodeStream(std::string& tail, std::string_view bytes);
    // The bytes as valid UTF-8.
    static std::string sanitize(std::string_view bytes);
};

}  // namespace core::utils
