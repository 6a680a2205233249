/*
 * Pins the results of MathUtils at its edges: reversed ranges, 32-bit wrapping, angle seams,
 * rounding of halves, odd number texts and degenerate segments. Pure functions are checked through
 * tables whose calls run while the table is built. The random ones instead run later, against a
 * scripted source that a fixture installs and removes, so both the result and the number of draws
 * can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/utils/MathUtils.h"
#include "core/utils/Trace.h"
#include "platform/headless/ScriptedRandom.h"

using core::types::Array;
using core::types::Point;
using core::types::Ref;
using core::types::Value;
using core::utils::MathUtils;
using platform::headless::ScriptedRandom;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(MathUtils, ClampingAndStepping) {
    // When hi is below lo, clamp gives lo. min and max floor their result, so min(-2.5, 0) is -3,
    // and then store it in 32 bits, so 2147483648 wraps to the lowest int. transform moves by at
    // most the step and stops on the target: from 9 towards 10 by 3 gives 10, not 12.
    struct Case {
        const char* what;
        double got, expected;
    } cases[] = {
        {"clamp inside", MathUtils::clamp(5, 0, 10), 5},
        {"clamp below", MathUtils::clamp(-1, 0, 10), 0},
        {"clamp above", MathUtils::clamp(11, 0, 10), 10},
        {"clamp with hi below lo", MathUtils::clamp(5, 0, -1), 0},
        {"clampInt with hi below lo", double(MathUtils::clampInt(5, 0, -1)), 0},
        {"clampInt above", double(MathUtils::clampInt(12, -3, 7)), 7},
        {"min floors the smaller", double(MathUtils::min(2.7, 3)), 2},
        {"min of negatives", double(MathUtils::min(-2.5, 0)), -3},
        {"max floors the larger", double(MathUtils::max(-0.5, -2)), -1},
        {"max stores 32 bits", double(MathUtils::max(2147483648.5, 0)), -2147483648.0},
        {"lerp", MathUtils::lerp(2, 10, 0.25), 4},
        {"lerp past the end", MathUtils::lerp(2, 10, 1.5), 14},
        {"transform steps up", MathUtils::transform(0, 10, 3), 3},
        {"transform steps down", MathUtils::transform(10, 0, 3), 7},
        {"transform arrives", MathUtils::transform(9, 10, 3), 10},
        {"transform exactly a step away", MathUtils::transform(7, 10, 3), 10},
        {"transform at the target", MathUtils::transform(5, 5, 0), 5},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(MathUtils, AnglesFold) {
    // Past the limit, the expected fold is the remainder less the limit: 370 gives 10 - 360 =
    // -350, and 720 gives 0 - 360 = -360, not 0. Exactly 360 stays. The other functions take the
    // short way round: from 178 to -176 is 6 degrees over the seam, so a step of 3 reaches 181,
    // which is -179. getAngle is signed, and swapping its two vectors turns 90 into -90.
    struct Case {
        const char* what;
        double got, expected;
    } cases[] = {
        {"roundAngle(370, 360)", MathUtils::roundAngle(370, 360), -350},
        {"roundAngle(-370, 360)", MathUtils::roundAngle(-370, 360), 350},
        {"roundAngle(360, 360)", MathUtils::roundAngle(360, 360), 360},
        {"roundAngle(720, 360)", MathUtils::roundAngle(720, 360), -360},
        {"roundAngle(-720, 360)", MathUtils::roundAngle(-720, 360), 360},
        {"roundAngle(10, 360)", MathUtils::roundAngle(10, 360), 10},
        {"roundAngle(190, 180)", MathUtils::roundAngle(190, 180), -170},
        {"rotateAngle the short way over the seam", MathUtils::rotateAngle(178, -176, 3), -179},
        {"rotateAngle arrives", MathUtils::rotateAngle(175, -170, 30), -170},
        {"rotateAngle downwards", MathUtils::rotateAngle(50, 10, 15), 35},
        {"lerpAngle half way", MathUtils::lerpAngle(0, 90, 0.5), 45},
        {"lerpAngle the short way", MathUtils::lerpAngle(170, -170, 0.5), 180},
        {"lerpAngle all the way", MathUtils::lerpAngle(0, 90, 1), 90},
        {"getAngle(0, 1, 1, 0)", MathUtils::getAngle(0, 1, 1, 0), 90},
        {"getAngle(1, 0, 0, 1)", MathUtils::getAngle(1, 0, 0, 1), -90},
        {"getAngle across the seam", MathUtils::getAngle(-1, -0.0001, -1, 0.0001),
         0.011459155902616},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(90 * MathUtils::DEG2RAD, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(std::numbers::pi * MathUtils::RAD2DEG, 180);
}

TEST(MathUtils, DistancesSignsAndDecimals) {
    // Zero has sign -1 here. fixedFloat scales, rounds halves upward and scales back: -0.125
    // becomes -12.5, then -12, then -0.12. The scaled number goes through 32 bits, so 3e7 with two
    // digits becomes 3000000000 - 4294967296 = -1294967296 and ends as -12949672.96. Negative
    // digits count as none.
    struct Case {
        const char* what;
        double got, expected;
    } cases[] = {
        {"getLength", MathUtils::getLength(1, 1, 4, 5), 5},
        {"getLengthVec", MathUtils::getLengthVec(-3, 4), 5},
        {"dot2", MathUtils::dot2(1, 2, 3, 4), 11},
        {"getSign positive", double(MathUtils::getSign(0.1)), 1},
        {"getSign zero", double(MathUtils::getSign(0)), -1},
        {"getSign negative", double(MathUtils::getSign(-3)), -1},
        {"fixedFloat(0.866, 2)", MathUtils::fixedFloat(0.866, 2), 0.87},
        {"fixedFloat(-0.125, 2) halves upward", MathUtils::fixedFloat(-0.125, 2), -0.12},
        {"fixedFloat(1.23456, 3)", MathUtils::fixedFloat(1.23456, 3), 1.235},
        {"fixedFloat no digits", MathUtils::fixedFloat(2.5, 0), 3},
        {"fixedFloat negative digits", MathUtils::fixedFloat(2.5, -2), 3},
        {"fixedFloat through 32 bits", MathUtils::fixedFloat(3e7, 2), -12949672.96},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected) << c.what;

    // For compareSigns, zero matches only zero, and -0.0 counts as zero. A divisor of 0 makes
    // isMultiple false, even for 0 itself.
    struct BoolCase {
        const char* what;
        bool got, expected;
    } bools[] = {
        {"compareSigns both negative", MathUtils::compareSigns(-1, -2), true},
        {"compareSigns both positive", MathUtils::compareSigns(1, 2), true},
        {"compareSigns both zero", MathUtils::compareSigns(0, -0.0), true},
        {"compareSigns zero and positive", MathUtils::compareSigns(0, 1), false},
        {"compareSigns opposite", MathUtils::compareSigns(-1, 1), false},
        {"isMultiple(9, 3)", MathUtils::isMultiple(9, 3), true},
        {"isMultiple(9, 4)", MathUtils::isMultiple(9, 4), false},
        {"isMultiple(9, 0)", MathUtils::isMultiple(9, 0), false},
        {"isMultiple(0, 0)", MathUtils::isMultiple(0, 0), false},
        {"isMultiple(-9, 3)", MathUtils::isMultiple(-9, 3), true},
    };
    for (const auto& c : bools) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(MathUtils, TextConversions) {
    EXPECT_EQ(MathUtils::StrToInt(" -12px"), -12);
    EXPECT_EQ(MathUtils::StrToInt("0x1A", 16), 0);  // always decimal
    EXPECT_EQ(MathUtils::StrToInt(""), 0);
    // 4294967301 is 2^32 + 5, and only the low 32 bits are kept.
    EXPECT_EQ(MathUtils::StrToInt("4294967301"), 5);
    EXPECT_EQ(MathUtils::StrToFloat("1.5e3m"), 1500);
    // A text without a number gives NaN as a float but 0 as an int, which agrees with FloatToInt
    // turning NaN into 0 below.
    EXPECT_TRUE(std::isnan(MathUtils::StrToFloat("x")));
    EXPECT_EQ(MathUtils::IntToStr(-5), "-5");
    EXPECT_EQ(MathUtils::FloatToStr(3.0), "3");
    EXPECT_EQ(MathUtils::FloatToStr(0.5), "0.5");
    EXPECT_EQ(MathUtils::FloatToStr(1e21), "1e+21");
    EXPECT_EQ(MathUtils::IntToFloat(-7), -7.0);
    // Cut towards zero, unlike min and max, which floor.
    EXPECT_EQ(MathUtils::FloatToInt(-2.9), -2);
    EXPECT_EQ(MathUtils::FloatToInt(kNaN), 0);
    EXPECT_EQ(MathUtils::FloatToInt(2147483648.0), INT32_MIN);
    EXPECT_TRUE(MathUtils::StrToBool("true"));
    // Only the exact text "true" counts; capitals, a leading space or "1" give false.
    EXPECT_FALSE(MathUtils::StrToBool("True"));
    EXPECT_FALSE(MathUtils::StrToBool("1"));
    EXPECT_FALSE(MathUtils::StrToBool(" true"));
    EXPECT_EQ(MathUtils::BoolToStr(true), "true");
    EXPECT_EQ(MathUtils::BoolToStr(false), "false");
}

TEST(MathUtils, SplineAndProjections) {
    Point p0(0, 0), p1(10, 0), p2(20, 10), p3(20, 30);
    struct Case {
        double t;
        double x, y;
    } cases[] = {
        {0, 10, 0},
        {1, 20, 10},
        // B = (6, 3), C = (30 - 3 - 12, 30 - 9 - 6), D = (-20 + 3 + 6, -20 + 9 + 3)
        {0.5, 10 + 3 + 3.75 - 1.375, 1.5 + 3.75 - 1},
    };
    for (const auto& c : cases) {
        // The last argument, 0.3, scales the slopes at the two inner points: 0.3 * (p2 - p0) = (6,
        // 3) at p1 and 0.3 * (p3 - p1) = (3, 9) at p2. The curve runs from p1 at t = 0 to p2 at t
        // = 1, and the half-way sum B/2 + C/4 + D/8 added to p1 gives (15.375, 4.25).
        Point r = MathUtils::getPointSpline(p0, p1, p2, p3, c.t, 0.3);
        EXPECT_NEAR(r.x, c.x, 1e-12) << c.t;
        EXPECT_NEAR(r.y, c.y, 1e-12) << c.t;
    }
    EXPECT_EQ(p1.toString(), "{ x= 10, y= 0 }");  // inputs untouched

    const Point a(0, 0), b(10, 0);
    // The result is the foot of the perpendicular, given only if it falls on the segment. A foot
    // just before the start is accepted within a small tolerance and is not pulled back to the end
    // point: x stays -0.0001.
    struct OnSegment {
        Point p;
        bool found;
        double x;
    } seg[] = {
        {Point(5, 5), true, 5},
        {Point(10, -3), true, 10},
        {Point(-0.0001, 1), true, -0.0001},  // off by less than the thousandths
        {Point(-0.0004, 1), false, 0},
        {Point(15, 5), false, 0},
    };
    for (const auto& c : seg) {
        auto f = MathUtils::getPointInInterval(c.p, a, b);
        ASSERT_EQ(f.has_value(), c.found) << c.p.toString();
        if (f) {
            EXPECT_NEAR(f->x, c.x, 1e-12);
            EXPECT_NEAR(f->y, 0, 1e-12);
        }
    }
    // A segment without length has no foot here, while getPointInLine below answers the shared
    // point for the same case.
    EXPECT_FALSE(MathUtils::getPointInInterval(Point(1, 1), a, a).has_value());
    // The line runs on past its two points, so 15 is kept although b lies at 10.
    EXPECT_EQ(MathUtils::getPointInLine(Point(15, 5), a, b).toString(), "{ x= 15, y= 0 }");
    // On the diagonal both coordinates become the mean of 3 and 4.
    EXPECT_EQ(MathUtils::getPointInLine(Point(3, 4), Point(0, 0), Point(1, 1)).toString(),
              "{ x= 3.5, y= 3.5 }");
    EXPECT_EQ(MathUtils::getPointInLine(Point(3, 4), b, b).toString(), "{ x= 10, y= 0 }");
}

// Puts source_ in as the random source for each test. TearDown restores the earlier one before
// source_ is destroyed, so the installed pointer does not outlive its object.
class MathUtilsRandom : public ::testing::Test {
protected:
    void SetUp() override { previous_ = platform::RandomSource::install(&source_); }
    void TearDown() override { platform::RandomSource::install(previous_); }

    ScriptedRandom source_;
    platform::RandomSource* previous_ = nullptr;
};

TEST_F(MathUtilsRandom, RangesDrawFromTheUnseededSource) {
    // The number of draws is part of the contract, because one draw more or less shifts every
    // later value of a scripted run: getRandom(5, 5) takes none, but getRandom(5, 6) takes one
    // although only 5 can come out. The upper end is excluded, and a draw of 1.7, outside the
    // usual 0 to 1, is still held to 2 for the range 0 to 3.
    struct Case {
        const char* what;
        std::vector<double> draws;
        // Held as a function so that the call runs only after the draws of its case have been
        // pushed.
        double (*call)();
        double result;
        size_t used;
    } cases[] = {
        {"getRandom(0, 6) low", {0.0}, [] { return double(MathUtils::getRandom(0, 6)); }, 0, 1},
        {"getRandom(0, 6) half rounds up",
         {0.5},
         [] { return double(MathUtils::getRandom(0, 6)); },
         3,
         1},
        {"getRandom(0, 6) top", {0.999}, [] { return double(MathUtils::getRandom(0, 6)); }, 5, 1},
        {"getRandom(5, 5) draws nothing",
         {},
         [] { return double(MathUtils::getRandom(5, 5)); },
         5,
         0},
        {"getRandom(5, 6) still draws",
         {0.9},
         [] { return double(MathUtils::getRandom(5, 6)); },
         5,
         1},
        {"getRandom with a faulty draw",
         {1.7},
         [] { return double(MathUtils::getRandom(0, 3)); },
         2,
         1},
        {"getRandomFloat(1, 3)", {0.25}, [] { return MathUtils::getRandomFloat(1, 3); }, 1.5, 1},
        {"getRandomFloat(3, 1)", {}, [] { return MathUtils::getRandomFloat(3, 1); }, 3, 0},
        {"getRandomArray picks",
         {0.5},
         [] {
             // A draw of 0.5 picks the middle one of three elements.
             return MathUtils::getRandomArray(Array::of({"a", 7, "c"})).toNumber();
         },
         7,
         1},
        {"getRandomArray of a one-element list draws",
         {0.3},
         [] { return MathUtils::getRandomArray(std::vector<int>{4}) * 1.0; },
         4,
         1},
        {"getRandomArray of an empty list",
         {},
         [] { return MathUtils::getRandomArray(Array::of({})).isNull() ? 1.0 : 0.0; },
         1,
         0},
        {"getRandomArray of no list",
         {},
         [] { return MathUtils::getRandomArray(Ref<Array>()).isNull() ? 1.0 : 0.0; },
         1,
         0},
    };
    for (const auto& c : cases) {
        // Starts the draw count again, so that used counts this case alone.
        source_.reset();
        for (double d : c.draws) source_.push({d});
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(source_.draws(), c.used) << c.what;
    }
}

TEST_F(MathUtilsRandom, ScriptedValuesThenAFixedSequence) {
    source_.push({0.25, 0.75});
    EXPECT_EQ(source_.next(), 0.25);
    EXPECT_EQ(source_.next(), 0.75);
    EXPECT_EQ(source_.pending(), 0u);
    // With the pushed values used up, the source goes on with its own sequence; reset brings that
    // back to its start, so the same first value must come again.
    double first = source_.next();
    source_.reset();
    EXPECT_EQ(source_.next(), first);
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
}

TEST(MathUtilsNoSource, DrawsGiveTheLowerEndAndATrace) {
    auto* previous = platform::RandomSource::install(nullptr);
    std::vector<std::string> lines;
    // A copy of the current sink, put back below before lines goes out of scope, since the new
    // sink refers to it.
    auto sink = core::utils::Trace::sink();
    core::utils::Trace::sink() = [&](const std::string& l) { lines.push_back(l); };
    EXPECT_EQ(MathUtils::getRandom(3, 10), 3);
    EXPECT_EQ(MathUtils::getRandomFloat(-1, 1), -1);
    core::utils::Trace::sink() = sink;
    platform::RandomSource::install(previous);
    // The count may be 0 if an earlier test in the same run has already caused the line.
    EXPECT_LE(lines.size(), 1u);  // said once per run, not on every draw
}
