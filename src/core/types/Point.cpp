/*
 * Changes a vector in place and reads its length and angle. Angles are degrees for the caller and
 * radians inside. The transforms compute both new coordinates before storing either, since each
 * needs the old x and y.
 */
#include "core/types/Point.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/types/Matrix2D.h"
#include "core/types/Numbers.h"
#include "core/types/Rectangle.h"

namespace core::types {

void Point::multiply(double k) {
    x *= k;
    y *= k;
}

// The offset dx, dy is added too, so the point is treated as a position, not a direction.
void Point::multiplyMatrix2D(const Matrix2D& m) {
    double nx = m.m11 * x + m.m21 * y + m.dx;
    double ny = m.m12 * x + m.m22 * y + m.dy;
    x = nx;
    y = ny;
}

void Point::setRotation(double degrees) {
    double r = degrees * std::numbers::pi / 180;
    double c = std::cos(r), s = std::sin(r);
    double nx = x * c - y * s;
    double ny = x * s + y * c;
    x = nx;
    y = ny;
}

// Discards the old coordinates, unlike setRotation, which turns them.
void Point::setAngle(double degrees, double len) {
    double r = degrees * std::numbers::pi / 180;
    x = std::cos(r) * len;
    y = std::sin(r) * len;
}

void Point::normalize() {
    double len = length();
    // Dividing by a zero length would give NaN.
    if (len == 0) return;
    x /= len;
    y /= len;
}

void Point::clamp(const Rectangle& r) {
    // The upper bound is raised to at least the minimum: edges 5 and 3 give 5.
    x = std::min(std::max(x, r.min_x), std::max(r.min_x, r.max_x));
    y = std::min(std::max(y, r.min_y), std::max(r.min_y, r.max_y));
}

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

double Point::getAngle() const {
    return std::atan2(y, x) * 180 / std::numbers::pi;
}

std::string Point::toString() const {
    return "{ x= " + Numbers::toText(x) + ", y= " + Numbers::toText(y) + " }";
}

}  // namespace core::types
