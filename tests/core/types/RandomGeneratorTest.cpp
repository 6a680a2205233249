/*
 * Pins the exact output of a seeded generator, so a change to its arithmetic shows up as a
 * different sequence. The public `seed` field is the whole state: a draw stores its result there,
 * and the other methods derive their values from such draws. That lets the tests check which calls
 * advance the generator and resume a sequence by writing the seed back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/types/Array.h"
#include "core/types/RandomGenerator.h"

using core::types::RandomGenerator;
using core::types::Value;

TEST(RandomGenerator, SequencesFromSeeds) {
    // Two draws from 1 can be checked by hand: 16807, then 16807 · 16807 = 282475249, which still
    // fits in 31 bits.
    const std::vector<int32_t> fromOne = {16807,      282475249,  1622647863, 1199696159,
                                          1578110407, 1878557649, 613813847,  142118463};
    struct Case {
        // The seed is given unsigned but held as signed bits, so large values stand for negative
        // ones. Replacing 0 by 1 belongs to construction: in the last row a draw reaches 0 and the
        // sequence stays there.
        uint32_t seed;
        std::vector<int32_t> first;
    } cases[] = {
        {1, fromOne},
        {0, fromOne},                                   // 0 is taken as 1
        {4294967295u, {16807, 282475249, 1622647863}},  // the bits of -1
        {2147483648u, {1, 16807, 282475249}},           // the bits of -2^31
        {868985321, {0, 0, 0}},                         // the product wraps to a multiple
    };
    for (const auto& c : cases) {
        RandomGenerator g(c.seed);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(g.nextInt(), c.first[i]) << "seed " << c.seed << " draw " << i;
        EXPECT_EQ(g.seed, c.first.back());
    }
    EXPECT_EQ(RandomGenerator(2147483648u).seed, INT32_MIN);
}

// The floats are the draws of seed 1 scaled to fractions, 282475249 / 2^31 being about 0.13154.
// getRangeFloat stretches the fraction, 1 + 0.13154 · 2 = 1.26308. getRange(0, 6) matches rounding
// the fraction times 5 to the nearest integer: 0.13154 · 5 = 0.66 gives 1, where a floor over six
// equal slots would give 0.
TEST(RandomGenerator, FloatsAndRanges) {
    struct Case {
        const char* what;
        std::vector<double> expected;
        double tolerance;
        double (*draw)(RandomGenerator&);
    } cases[] = {
        {"nextFloat",
         {0.0000078264, 0.1315378, 0.7556043, 0.5586521, 0.7348649},
         1e-7,
         [](RandomGenerator& g) { return g.nextFloat(); }},
        {"getRangeFloat(1, 3)",
         {1.000016, 1.263076, 2.511209, 2.117304, 2.469730},
         1e-6,
         [](RandomGenerator& g) { return g.getRangeFloat(1, 3); }},
        {"getRange(0, 6)",
         {0, 1, 4, 3, 4, 4, 1, 0},
         0,
         [](RandomGenerator& g) { return double(g.getRange(0, 6)); }},
        {"getRange(-3, 3)",
         {-3, -2, 1, 0, 1, 1, -2, -3},
         0,
         [](RandomGenerator& g) { return double(g.getRange(-3, 3)); }},
    };
    for (const auto& c : cases) {
        RandomGenerator g(1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(c.draw(g), c.expected[i], c.tolerance) << c.what << " draw " << i;
    }
}

// Which calls draw: an empty range returns its lower end untouched; a range
// of one value still draws.
TEST(RandomGenerator, WhenACallDraws) {
    // `draws` is judged by the seed, which is 16807 after one draw from 1 and still 1 after none.
    // This matters because an extra draw would shift all later values.
    struct Case {
        const char* what;
        double result;
        bool draws;
        double (*call)(RandomGenerator&);
    } cases[] = {
        {"getRange(5, 5)", 5, false, [](RandomGenerator& g) { return double(g.getRange(5, 5)); }},
        {"getRange(7, 2)", 7, false, [](RandomGenerator& g) { return double(g.getRange(7, 2)); }},
        {"getRange(5, 6)", 5, true, [](RandomGenerator& g) { return double(g.getRange(5, 6)); }},
        {"getRangeFloat(2, 2)", 2, false, [](RandomGenerator& g) { return g.getRangeFloat(2, 2); }},
        {"getRandomArray([])", 0, false,
         [](RandomGenerator& g) {
             // The null returned for an empty list is mapped to 0 so that it fits the table's
             // numeric result.
             return g.getRandomArray(std::vector<Value>{}).isNull() ? 0.0 : 1.0;
         }},
        {"getRandomArray([9])", 9, true,
         [](RandomGenerator& g) { return g.getRandomArray(std::vector<Value>{9}).toNumber(); }},
    };
    for (const auto& c : cases) {
        RandomGenerator g(1);
        EXPECT_EQ(c.call(g), c.result) << c.what;
        EXPECT_EQ(g.seed, c.draws ? 16807 : 1) << c.what;
    }
}

// Three values come from rounding a fraction times 2. Only fractions below 0.25 give 0 and only
// those from 0.75 give 2, so each end gets a quarter of the draws and the middle gets half. Code
// that needs an even spread cannot rely on getRange.
TEST(RandomGenerator, RangeNeverReachesUpperBoundAndHalvesTheEnds) {
    RandomGenerator g(12345);
    int counts[3] = {0, 0, 0};
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        int32_t v = g.getRange(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
    }
    EXPECT_NEAR(counts[1] / double(n), 0.5, 0.02);
    EXPECT_NEAR(counts[0] / double(n), 0.25, 0.02);
    EXPECT_NEAR(counts[2] / double(n), 0.25, 0.02);
    // The widest range neither overflows nor leaves its bounds.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(g.getRange(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(RandomGenerator, PicksElementsAtTheDrawnPlace) {
    RandomGenerator g(1);
    std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    std::string picked;
    // The drawn places 0, 1, 4, 3, 4, 4, 1, 0 spell the expected letters, so a pick costs one
    // draw, just like getRange.
    for (int i = 0; i < 8; ++i) picked += g.getRandomArray(names);
    EXPECT_EQ(picked, "abedeeba");  // the places of getRange(0, 6) above
}

TEST(RandomGenerator, SavedSeedResumesTheSequence) {
    RandomGenerator a(987654321), b(987654321);
    // Equal seeds must stay in step, and the 50 draws also move the state well away from its
    // starting value.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.nextInt(), b.nextInt());
    int32_t saved = a.seed;
    std::vector<double> first;
    for (int i = 0; i < 10; ++i) first.push_back(a.getRangeFloat(0, 100));
    // Writing the field is enough to rewind, as no other state is kept. The replayed values are
    // compared exactly, since the same arithmetic runs on the same seed.
    a.seed = saved;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.getRangeFloat(0, 100), first[i]);
}
