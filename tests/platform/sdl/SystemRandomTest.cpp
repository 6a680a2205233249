#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/SystemRandom.h"

// Draws stay in [0, 1), spread over the whole interval and differ between
// two sources (each is seeded from the system on its own).
TEST(SystemRandom, DrawsAreUniformInUnitInterval) {
    platform::sdl::SystemRandom a, b;
    int low = 0, high = 0;
    std::set<double> seen;
    for (int i = 0; i < 20000; ++i) {
        double v = a.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        if (v < 0.1) ++low;
        if (v >= 0.9) ++high;
        seen.insert(v);
    }
    EXPECT_GT(low, 1500);
    EXPECT_GT(high, 1500);
    EXPECT_GT(seen.size(), 19990u);
    bool differ = false;
    for (int i = 0; i < 4; ++i) differ |= a.next() != b.next();
    EXPECT_TRUE(differ);
}
