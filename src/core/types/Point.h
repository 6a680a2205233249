#pragma once
// A 2D vector. Used by value for arithmetic; where a point is shared or may
// be missing it is held by Ref<Point>.

#include <string>

#include "core/types/RefCounted.h"

namespace core::types {

class Matrix2D;
class Rectangle;

class Point : public RefCounted {
public:
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}

    // Same coordinates.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }

    // New points; this one is left as it is.
    Point add(const Point& p) const { return Point(x + p.x, y + p.y); }
    Point addxy(double dx, double dy) const { return Point(x + dx, y + dy); }
    Point subtract(const Point& p) const { return Point(x - p.x, y - p.y); }
    Point clone() const { return Point(x, y); }

    // In place.
    void multiply(double k);
    void multiplyMatrix2D(const Matrix2D& m);
    // Turns the vector; a positive angle turns the x axis towards the y axis.
    void setRotation(double degrees);
    void setAngle(double degrees, double length = 1);
    // Unit length; the zero vector stays zero.
    void normalize();
    // Brought inside the rectangle's edges; a rectangle whose maximum is below
    // its minimum clamps to its minimum.
    void clamp(const Rectangle& r);

    double length() const;
    // atan2(y, x) in degrees.
    double getAngle() const;
    std::string toString() const override;

    double x = 0;
    double y = 0;
};

}  // namespace core::types
