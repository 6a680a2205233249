/*
 * Does scalar, angle and point arithmetic for the rest of the program. Conversions to integers and
 * text go through Numbers, so their rounding and wrapping rules sit in one place. The turning
 * functions work in degrees and fold the difference of two angles with roundAngle before they
 * choose a direction. Random draws hand unseeded to RandomGenerator as its number source, so the
 * range logic stays there.
 */
#include "core/utils/MathUtils.h"

#include <algorithm>
#include <cmath>

#include "core/types/Numbers.h"
#include "core/utils/Trace.h"
#include "platform/RandomSource.h"

namespace core::utils {

using core::types::Numbers;
using core::types::Point;
using core::types::RandomGenerator;

double MathUtils::clamp(double v, double lo, double hi) {
    return std::min(std::max(v, lo), std::max(lo, hi));
}

int32_t MathUtils::clampInt(int32_t v, int32_t lo, int32_t hi) {
    // These are the class's own min and max: they pass through double, which holds every 32-bit
    // integer exactly, so their floor changes nothing here.
    return min(max(v, lo), max(lo, hi));
}

int32_t MathUtils::min(double a, double b) {
    // Floor, not truncation: min(-1.5, 3) gives -2.
    return Numbers::toInt(std::floor(std::min(a, b)));
}

int32_t MathUtils::max(double a, double b) {
    return Numbers::toInt(std::floor(std::max(a, b)));
}

double MathUtils::transform(double current, double target, double step) {
    // Stops the value from stepping past the target and swinging around it.
    if (std::abs(target - current) < step) return target;
    return target > current ? current + step : current - step;
}

double MathUtils::roundAngle(double angle, double r) {
    if (angle < -r) {
        angle += std::floor(-angle / r) * r;
        angle += r;
    } else if (angle > r) {
        angle -= std::floor(angle / r) * r;
        angle -= r;
    }
    return angle;
}

double MathUtils::rotateAngle(double angle, double target, double step) {
    // A positive d means angle is ahead of target. From 170 to -170, 340 folds to -20, so a step
    // of 5 goes up to 175, across 180 rather than back through 0.
    double d = roundAngle(angle - target, 180);
    if (std::abs(d) <= step) return target;
    return roundAngle(d > 0 ? angle - step : angle + step, 180);
}

double MathUtils::lerpAngle(double angle, double target, double t) {
    double d = roundAngle(angle - target, 180);
    // The absolute value drops the sign of t; a t of 1 or more lands on target.
    double s = std::abs(d * t);
    if (std::abs(d) <= s) return target;
    return roundAngle(d > 0 ? angle - s : angle + s, 180);
}

double MathUtils::getAngle(double x1, double y1, double x2, double y2) {
    return roundAngle((std::atan2(y1, x1) - std::atan2(y2, x2)) * RAD2DEG, 180);
}

double MathUtils::getLength(double x1, double y1, double x2, double y2) {
    return getLengthVec(x2 - x1, y2 - y1);
}

double MathUtils::getLengthVec(double x, double y) {
    return std::sqrt(x * x + y * y);
}

bool MathUtils::compareSigns(double a, double b) {
    return (a < 0 && b < 0) || (a > 0 && b > 0) || (a == 0 && b == 0);
}

bool MathUtils::isMultiple(int32_t a, int32_t b) {
    if (b == 0) return false;
    // Divided as doubles because the lowest 32-bit integer over -1 overflows in integer
    // arithmetic; a double is precise enough to show any remainder.
    double q = static_cast<double>(a) / b;
    return q == std::trunc(q);
}

double MathUtils::fixedFloat(double v, int32_t digits) {
    double k = digits <= 0 ? 1 : std::pow(10.0, digits);
    // With 2 digits, 1.236 becomes 123.6, then 124, then 1.24. The scaled value must fit 32 bits,
    // which limits v to about 21 million at 2 digits.
    return Numbers::toInt(Numbers::roundHalfUp(v * k)) / k;
}

double MathUtils::unseeded() {
    platform::RandomSource* src = platform::RandomSource::current();
    if (!src) {
        static bool told = false;
        if (!told) TRACE("no random source installed; unseeded draws give 0");
        told = true;
        return 0;
    }
    return src->next();
}

int32_t MathUtils::getRandom(int32_t a, int32_t b) {
    return RandomGenerator::range(a, b, [] { return unseeded(); });
}

double MathUtils::getRandomFloat(double a, double b) {
    return RandomGenerator::rangeFloat(a, b, [] { return unseeded(); });
}

core::types::Value MathUtils::getRandomArray(const core::types::Ref<core::types::Array>& list) {
    if (!list) return core::types::Value();
    // The items select the template overload in the header, so this does not call itself.
    return getRandomArray(list->items);
}

Point MathUtils::getPointSpline(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                                double t, double s) {
    // p1 + B t + C t^2 + D t^3, the terms added in that order.
    Point d21 = p2.subtract(p1), d31 = p3.subtract(p1), d20 = p2.subtract(p0);
    // At t = 1 the three coefficients add up to p2 - p1, so the curve ends on p2 whatever s is; p0
    // and p3 only shape the tangents.
    Point b(s * d20.x, s * d20.y);
    Point c(3 * d21.x - s * d31.x - 2 * s * d20.x, 3 * d21.y - s * d31.y - 2 * s * d20.y);
    Point d(-2 * d21.x + s * d31.x + s * d20.x, -2 * d21.y + s * d31.y + s * d20.y);
    double t2 = t * t, t3 = t2 * t;
    Point r = p1.add(Point(b.x * t, b.y * t));
    r = r.add(Point(c.x * t2, c.y * t2));
    r = r.add(Point(d.x * t3, d.y * t3));
    return r;
}

std::optional<Point> MathUtils::getPointInInterval(const Point& p, const Point& a, const Point& b) {
    Point ab = b.subtract(a);
    double len = ab.length();
    if (len == 0) return std::nullopt;
    Point u(ab.x / len, ab.y / len);
    Point ap = p.subtract(a);
    double along = ap.x * u.x + ap.y * u.y;
    Point f = a.add(Point(u.x * along, u.y * along));
    // The way from a to b through f equals len only when f lies between them. With a (0, 0), b
    // (10, 0) and p (12, 5), f is (12, 0) and the way is 14, so nothing is returned.
    double viaF = f.subtract(a).length() + f.subtract(b).length();
    if (Numbers::roundHalfUp(1000 * viaF) != Numbers::roundHalfUp(1000 * len)) return std::nullopt;
    return f;
}

Point MathUtils::getPointInLine(const Point& p, const Point& a, const Point& b) {
    Point ab = b.subtract(a);
    double len2 = ab.x * ab.x + ab.y * ab.y;
    if (len2 == 0) return a;
    Point ap = p.subtract(a);
    // k is not clamped: below 0 or above 1 the point lies beyond a or b.
    double k = (ap.x * ab.x + ap.y * ab.y) / len2;
    return a.add(Point(ab.x * k, ab.y * k));
}

int32_t MathUtils::StrToInt(std::string_view text, int32_t) {
    return Numbers::parseInt(text);
}

double MathUtils::StrToFloat(std::string_view text) {
    return Numbers::parseFloat(text);
}

std::string MathUtils::IntToStr(int32_t v) {
    return Numbers::toText(v);
}

std::string MathUtils::FloatToStr(double v) {
    return Numbers::toText(v);
}

int32_t MathUtils::FloatToInt(double v) {
    return Numbers::toInt(v);
}

}  // namespace core::utils
