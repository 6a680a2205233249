#pragma once
// Pixel comparisons for render tests: colours as straight 0xAARRGGBB words,
// equal within a tolerance on each channel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace support {

inline ::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance = 3) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    return ::testing::AssertionSuccess();
}

// How many pixels of the rectangle [x0, x1) x [y0, y1) pass the test;
// `at(x, y)` reads one.
template <class At, class F>
int countPixels(const At& at, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
}

inline int red(uint32_t c) { return int((c >> 16) & 0xFF); }
inline int green(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blue(uint32_t c) { return int(c & 0xFF); }

}  // namespace support
