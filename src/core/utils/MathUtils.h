#pragma once
// Numeric helpers used across the program: clamping, interpolation, stepping
// towards a target, angle folding, distances, the spline of flying pieces,
// text/number conversions and random ranges from the platform's unseeded
// source. Nothing here keeps state; every rounding takes halves upward.

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "core/types/Array.h"
#include "core/types/Point.h"
#include "core/types/RandomGenerator.h"
#include "core/types/Value.h"

namespace core::utils {

class MathUtils {
public:
    static constexpr double DEG2RAD = std::numbers::pi / 180;
    static constexpr double RAD2DEG = 180 / std::numbers::pi;
    // Half pi: a quarter turn in radians.
    static constexpr double PI2 = std::numbers::pi * 0.5;
    // The largest value the program treats as "no limit": 2^28 - 1.
    static constexpr double FLOAT_MAX = 268435455;

    // min(max(v, lo), max(lo, hi)): hi below lo gives lo.
    static double clamp(double v, double lo, double hi);
    static int32_t clampInt(int32_t v, int32_t lo, int32_t hi);
    // The floor of the smaller (larger) of the two, as a 32-bit integer.
    static int32_t min(double a, double b);
    static int32_t max(double a, double b);
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    // current moved by step towards target, or target once it is nearer than
    // a step.
    static double transform(double current, double target, double step);

    // The angle folded into [-r, r] by whole multiples of r.
    static double roundAngle(double angle, double r);
    // angle turned towards target by step along the shorter way (or target
    // when nearer), folded with 180.
    static double rotateAngle(double angle, double target, double step);
    // angle turned towards target by the fraction t of the shorter way.
    static double lerpAngle(double angle, double target, double t);
    // The signed angle in degrees from the vector (x2, y2) to (x1, y1).
    static double getAngle(double x1, double y1, double x2, double y2);

    static double getLength(double x1, double y1, double x2, double y2);
    static double getLengthVec(double x, double y);
    static double dot2(double x1, double y1, double x2, double y2) { return x1 * x2 + y1 * y2; }
    // 1 when v > 0, else -1 (0 included).
    static int32_t getSign(double v) { return v > 0 ? 1 : -1; }
    // Both negative, both positive, or both 0.
    static bool compareSigns(double a, double b);
    // Whether a / b has no fractional part; b = 0 gives false.
    static bool isMultiple(int32_t a, int32_t b);
    // v rounded to the given number of decimals through a 32-bit integer.
    static double fixedFloat(double v, int32_t digits);

    // The ranges of RandomGenerator, drawn from the platform's unseeded
    // source (RandomSource).
    static int32_t getRandom(int32_t a, int32_t b);
    static double getRandomFloat(double a, double b);
    template <class List>
    static auto getRandomArray(const List& list) {
        return core::types::RandomGenerator::pick(list, [] { return unseeded(); });
    }
    static core::types::Value getRandomArray(const core::types::Ref<core::types::Array>& list);

    // The point at t of the Hermite segment from p1 (t = 0) to p2 (t = 1)
    // with tangents s * (p2 - p0) and s * (p3 - p1).
    static core::types::Point getPointSpline(const core::types::Point& p0,
                                             const core::types::Point& p1,
                                             const core::types::Point& p2,
                                             const core::types::Point& p3, double t, double s);
    // The foot of the perpendicular from p onto the line through a and b
    // when it lies on the segment from a to b (to thousandths), else nothing;
    // nothing as well when a and b coincide.
    static std::optional<core::types::Point> getPointInInterval(const core::types::Point& p,
                                                                const core::types::Point& a,
                                                                const core::types::Point& b);
    // The foot of the perpendicular from p onto the whole line through a and
    // b; a itself when a and b coincide.
    static core::types::Point getPointInLine(const core::types::Point& p,
                                             const core::types::Point& a,
                                             const core::types::Point& b);

    // The whole number at the start of the text (blanks and a sign allowed),
    // 0 when there is none. The radix is not used: texts are decimal.
    static int32_t StrToInt(std::string_view text, int32_t radix = 10);
    // The decimal number at the start of the text, NaN when there is none.
    static double StrToFloat(std::string_view text);
    static std::string IntToStr(int32_t v);
    static std::string FloatToStr(double v);
    static double IntToFloat(int32_t v) { return v; }
    // Truncated towards zero and wrapped to 32 bits; NaN gives 0.
    static int32_t FloatToInt(double v);
    // True exactly for "true".
    static bool StrToBool(std::string_view text) { return text == "true"; }
    static std::string BoolToStr(bool v) { return v ? "true" : "false"; }

private:
    // One draw in [0, 1) from the installed source; 0 when none is installed.
    static double unseeded();
};

}  // namespace core::utils
