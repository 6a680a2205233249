#pragma once
// One run of the record reader on arbitrary bytes, shared by the fuzz target
// and by the plain test that replays the fuzz corpus. Any crash, sanitizer
// report or abort is a failure.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/utils/JsonUtils.h"

namespace testing_support {

inline void checkJsonDecode(const uint8_t* data, size_t size) {
    using core::utils::JsonUtils;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto record = JsonUtils::jsonDecode(text);
    if (!record) {
        // Only a text without "{" gives no record.
        if (text.find('{') != std::string::npos) std::abort();
        return;
    }
    // Whatever was read can be written and read again.
    std::string again = JsonUtils::jsonEncoding(record);
    if (again.empty() || again[0] != '{' || !JsonUtils::jsonDecode(again)) std::abort();
    JsonUtils::jsonEncoding(record, false);
    JsonUtils::convert(text, true);
    JsonUtils::convert(text, false);
}

}  // namespace testing_support
