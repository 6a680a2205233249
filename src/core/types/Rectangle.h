#pragma once
// An axis-aligned box that keeps its position/size form (x, y, width,
// height) and its edge form (min_x, min_y, max_x, max_y) in step. Read both
// forms freely; write them only through setRectangle or setMinMax. Nothing
// normalises a box whose maximum is below its minimum.

#include <string>

#include "core/types/RefCounted.h"

namespace core::types {

class Matrix2D;

class Rectangle : public RefCounted {
public:
    Rectangle() = default;
    Rectangle(double x, double y, double width = 0, double height = 0) {
        setRectangle(x, y, width, height);
    }

    void setRectangle(double x, double y, double width, double height);
    // Note the order: both x edges, then both y edges.
    void setMinMax(double minX, double maxX, double minY, double maxY);
    void copy(const Rectangle& r);
    Rectangle clone() const { return Rectangle(x, y, width, height); }

    // The bounding box of this box's image under m; nothing for the identity.
    void multiply(const Matrix2D& m);

    // Edges count as inside.
    bool collisionPoint(double px, double py) const;
    bool collisionRectangle(const Rectangle& r) const;

    // Intersection with the given edges; disjoint input leaves a negative
    // width or height.
    void clamp(double minX, double maxX, double minY, double maxY);
    // Union box.
    void addRect(const Rectangle& r);

    double area() const { return width * height; }
    std::string toString() const override;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double min_x = 0;
    double min_y = 0;
    double max_x = 0;
    double max_y = 0;
};

}  // namespace core::types
