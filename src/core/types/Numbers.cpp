/*
 * Converts doubles to whole numbers and 32-bit integers, and numbers to and from text, with no
 * state between calls. Integer stores pass through toUint, so toInt and parseInt inherit its
 * wrapping. The text readers scan the accepted characters themselves and hand only that stretch to
 * strtod, which keeps out the wider forms strtod knows, such as hexadecimal or "nan". toText goes
 * the other way: the library supplies the shortest digits and the code here places the decimal
 * point.
 */
#include "core/types/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace core::types {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

// Compares the fraction instead of adding 0.5 first, because that sum can itself round up:
// 0.49999999999999994 + 0.5 gives 1.0, while here the fraction stays below 0.5 and the result is
// 0. For -2.5 the floor is -3 and the fraction 0.5, so the result is -2.
double Numbers::roundHalfUp(double v) {
    if (!std::isfinite(v)) return v;
    double f = std::floor(v);
    return (v - f >= 0.5) ? f + 1.0 : f;
}

uint32_t Numbers::toUint(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    // Casting a double outside the target's range is undefined, so the value is first reduced
    // modulo 2^32. fmod keeps the sign of t, hence the shift below: -1 becomes 4294967295.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

// The upper half of the unsigned range comes out negative: 2147483648 gives -2147483648.
int32_t Numbers::toInt(double v) { return static_cast<int32_t>(toUint(v)); }

// A zero divisor gives NaN.
double Numbers::mod(double a, double b) { return std::fmod(a, b); }

std::optional<double> Numbers::parseLeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // A lone sign or a blank text ends here, which lets callers tell "no number" from a real 0.
    if (i == start) return std::nullopt;
    // strtod rounds a digit run of any length correctly and never overflows
    // (a run past the float range reads as infinity).
    std::string digits(s.substr(start, i - start));
    double v = std::strtod(digits.c_str(), nullptr);
    return neg ? -v : v;
}

// Text after the digits is ignored, so "12px" gives 12. Large values wrap: "4294967297" gives 1,
// and a run long enough to read as infinity gives 0.
int32_t Numbers::parseInt(std::string_view s) {
    auto v = parseLeadingInt(s);
    return v ? toInt(*v) : 0;
}

double Numbers::parseFloat(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    size_t start = i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    // substr shortens itself at the end of the text, so a short rest just fails to match. Only the
    // beginning is compared; text after the word is allowed.
    if (s.substr(i, 8) == "Infinity")
        return neg ? -std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::infinity();
    size_t digits = 0;
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
    }
    // Counting digits on both sides of the point accepts ".5" and "5." but rejects "." and a bare
    // sign.
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t e0 = k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
        // The exponent is taken only when it has a digit; otherwise j stays before the "e", and
        // "2e+" reads as 2.
        if (k > e0) j = k;
    }
    // The part starts at the sign, so strtod applies it; neg serves only the infinity case.
    std::string part(s.substr(start, j - start));
    return std::strtod(part.c_str(), nullptr);
}

double Numbers::textToNumber(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a])) ++a;
    while (b > a && isBlank(s[b - 1])) --b;
    s = s.substr(a, b - a);
    // Must come before body[0] is read, which needs at least one character.
    if (s.empty()) return 0;
    std::string_view body = s;
    bool neg = false;
    if (body[0] == '+' || body[0] == '-') {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity")
        return neg ? -std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::infinity();
    // Only plain decimal forms: digits, optional fraction, optional exponent.
    size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t e0 = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
        // Stricter than parseFloat: an exponent without digits spoils the whole text, so "2e" is
        // NaN here.
        if (i == e0) return std::numeric_limits<double>::quiet_NaN();
    }
    // Anything left over makes the text no number: "12px" is NaN, where parseFloat gives 12.
    if (i != body.size()) return std::numeric_limits<double>::quiet_NaN();
    std::string part(s);
    return std::strtod(part.c_str(), nullptr);
}

std::string Numbers::toText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    // Shortest round-trip digits and exponent, then laid out by magnitude.
    char buf[64];
    // Without a precision argument to_chars writes the fewest digits that read back as v. For
    // 1234.5 that is "1.2345e+03", giving digits "12345", k = 5 and n = 4.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool neg = sci[0] == '-';
    if (neg) sci.erase(0, 1);
    size_t e = sci.find('e');
    std::string mant = sci.substr(0, e);
    int exp = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    int k = static_cast<int>(digits.size());
    int n = exp + 1;  // position of the decimal point relative to the digits
    std::string out;
    // Whole numbers: the digits are padded with zeros up to the point, so 1200 has digits "12", n
    // = 4 and gains two zeros.
    if (k <= n && n <= 21) {
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: "12345" with n = 4 becomes "1234.5".
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.00012 has n = -3, so three zeros precede "12". 1e-7 has n = -6 and
        // falls to the exponent form.
        out = "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += (n - 1 >= 0) ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    if (neg) out.insert(out.begin(), '-');
    return out;
}

}  // namespace core::types
