#pragma once
// One run of the address check on arbitrary bytes, shared by the fuzz target
// and by the plain test that replays its corpus. What passes must have the
// properties the check promises.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/WebAddress.h"

namespace testing_support {

inline void checkWebAddress(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    if (!platform::WebAddress::isValid(address)) return;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::string head;
    for (char c : address.substr(0, 8)) head += lower(c);
    const size_t scheme = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0 || address.size() == scheme) std::abort();
    const char first = address[scheme];
    if (first == '/' || first == '?' || first == '#') std::abort();  // a host comes first
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F) std::abort();
    // The same address with a blank, a control character or a raw byte
    // above ASCII in it never passes.
    for (const char* bad : {" ", "\t", "\x7f", "\xc2\xa0", "%E2%80%AE"}) {
        std::string spoiled(address);
        spoiled += bad;
        if (platform::WebAddress::isValid(spoiled)) std::abort();
    }
}

}  // namespace testing_support
