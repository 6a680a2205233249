#pragma once
// One run of the text packer on arbitrary bytes, shared by the fuzz target
// and by the plain test that replays its corpus. Any crash, sanitizer
// report or abort is a failure.
//
// The bytes are read twice: as a packed list (the first two bytes the
// range of codes, then 16-bit little-endian indexes), which must unpack to
// a text within the limit and be consumed; and as a text, which must pack
// and unpack to itself.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/types/Array.h"
#include "core/utils/TextEncoder.h"
#include "core/utils/Utf8.h"

namespace testing_support {

inline void checkTextEncoder(const uint8_t* data, size_t size) {
    using core::utils::TextEncoder;
    using core::utils::Utf8;
    auto list = core::types::make<core::types::Array>();
    if (size >= 2) {
        list->push(int(data[0]));
        list->push(int(data[1]));
    }
    for (size_t i = 2; i + 1 < size; i += 2) list->push(int(data[i] | data[i + 1] << 8));
    const std::string unpacked = TextEncoder::decode(list);
    if (list->length() != 0 || Utf8::toUtf16(unpacked).size() > TextEncoder::MAX_TEXT_UNITS) std::abort();

    // The starting dictionary holds one entry per code between the text's
    // smallest and largest: texts spanning more than a few hundred codes
    // (any with a replacement character and an ASCII one span 65,000) cost
    // milliseconds each and add nothing here.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::u16string units = Utf8::toUtf16(text);
    if (units.empty()) return;
    const auto [lo, hi] = std::minmax_element(units.begin(), units.end());
    if (*hi - *lo > 512) return;
    if (TextEncoder::decode(TextEncoder::encode(text)) != Utf8::fromUtf16(units)) std::abort();
}

}  // namespace testing_support
