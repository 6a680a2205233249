/*
 * Judges an address by a chain of checks that stops at the first failure. isValid matches the
 * scheme, readBytes checks the whole address and decodes its percent forms, holdsBidiFormat
 * searches the decoded bytes, and readAuthority parses the part between the scheme and the path.
 * The byte check comes first, so readAuthority meets printable ASCII alone. The decoded copy
 * serves that search only; the parse reads the address as written.
 */
#include "platform/WebAddress.h"

#include <cstdint>
#include <string>

namespace platform {

namespace {

// The prefix must be given in lower case, since only the letters of `s` are folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBidiFormat(uint32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// Printable ASCII throughout, and every "%" a "%XX" form; `decoded` gets the
// bytes with the forms turned back.
bool readBytes(std::string_view s, std::string& decoded) {
    decoded.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
        if (c != '%') {
            decoded += static_cast<char>(c);
            continue;
        }
        // Two digits must follow: in "a%4", i is 1 and the size 3, so the form is refused.
        if (i + 2 >= s.size()) return false;
        const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // Decoded once only: "%2541" becomes "%41", not "A".
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Whether the decoded bytes hold a bidirectional-format character in UTF-8
// (two bytes for U+061C, three for the others).
bool holdsBidiFormat(const std::string& b) {
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        const auto c0 = static_cast<unsigned char>(b[i]), c1 = static_cast<unsigned char>(b[i + 1]);
        if (c0 == 0xD8 && c1 == 0x9C) return true;  // U+061C
        if (c0 == 0xE2 && i + 2 < b.size()) {
            const auto c2 = static_cast<unsigned char>(b[i + 2]);
            if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
                // The lead byte 0xE2 stands for 0x2000 and the next two add six bits each:
                // "%E2%80%AE" gives U+202E, which is refused.
                const uint32_t cp = 0x2000u | (uint32_t(c1 & 0x3F) << 6) | uint32_t(c2 & 0x3F);
                if (isBidiFormat(cp)) return true;
            }
        }
    }
    return false;
}

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// "user@", the host, ":port".
bool readAuthority(std::string_view a) {
    // The last "@" ends the user part. An earlier one falls inside it and is not among its
    // permitted characters, so "a@b@c" is refused.
    if (size_t at = a.rfind('@'); at != std::string_view::npos) {
        // The user part in its standard characters only (a backslash there
        // ends the host for some programs and not for others).
        for (char c : a.substr(0, at))
            if (!isHostChar(c) && std::string_view("%!$&'()*+,;=:~").find(c) == std::string_view::npos) return false;
        a.remove_prefix(at + 1);
    }
    std::string_view host = a, port;
    if (!a.empty() && a[0] == '[') {
        const size_t close = a.find(']');
        // The second test refuses "[]", where the closing bracket is at 1.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : a.substr(1, close - 1))
            if (hexValue(c) < 0 && c != ':' && c != '.') return false;
        host = a.substr(0, close + 1);
        port = a.substr(close + 1);
        if (!port.empty() && port[0] != ':') return false;
    } else if (size_t colon = a.find(':'); colon != std::string_view::npos) {
        // Split at the first colon: "a:1:2" leaves ":1:2" as the port, which fails the digit check
        // below.
        host = a.substr(0, colon);
        port = a.substr(colon);
        if (host.empty()) return false;
        for (char c : host)
            if (!isHostChar(c)) return false;
    } else {
        if (host.empty()) return false;
        for (char c : host)
            if (!isHostChar(c)) return false;
    }
    if (!port.empty()) {
        // The port still carries its colon here, which tells "host:" (refused, no digits) from
        // "host" (no port at all).
        port.remove_prefix(1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool WebAddress::isValid(std::string_view address) {
    size_t rest;
    if (startsWithNoCase(address, "http://"))
        rest = 7;
    else if (startsWithNoCase(address, "https://"))
        rest = 8;
    else
        return false;
    std::string decoded;
    if (!readBytes(address, decoded) || holdsBidiFormat(decoded)) return false;
    std::string_view after = address.substr(rest);
    return readAuthority(after.substr(0, after.find_first_of("/?#")));
}

}  // namespace platform
