/*
 * Maintains a box in two forms and tests or combines boxes through their edges. setRectangle
 * derives the edges from position and size, and setMinMax does the reverse; multiply, clamp and
 * addRect work out new edges and store them through setMinMax, so both forms change together.
 */
#include "core/types/Rectangle.h"

#include <algorithm>

#include "core/types/Matrix2D.h"
#include "core/types/Numbers.h"

namespace core::types {

void Rectangle::setRectangle(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
    min_x = nx;
    min_y = ny;
    max_x = nx + w;
    max_y = ny + h;
}

void Rectangle::setMinMax(double minX, double maxX, double minY, double maxY) {
    min_x = minX;
    max_x = maxX;
    min_y = minY;
    max_y = maxY;
    x = minX;
    y = minY;
    width = maxX - minX;
    height = maxY - minY;
}

void Rectangle::copy(const Rectangle& r) {
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    min_x = r.min_x;
    min_y = r.min_y;
    max_x = r.max_x;
    max_y = r.max_y;
}

// Turning a box moves its extremes to other corners, so all four are transformed and their extent
// taken. A quarter turn with m12 = 1, m21 = -1 and no offset maps x 0..4, y 0..2 to x -2..0, y
// 0..4.
void Rectangle::multiply(const Matrix2D& m) {
    if (m.unchanged) return;
    const double cx[4] = {min_x, max_x, min_x, max_x};
    const double cy[4] = {min_y, min_y, max_y, max_y};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        double tx = m.m11 * cx[i] + m.m21 * cy[i] + m.dx;
        double ty = m.m12 * cx[i] + m.m22 * cy[i] + m.dy;
        // The first corner starts the extent; starting from 0 would pull the origin into every
        // result.
        if (i == 0) {
            x0 = x1 = tx;
            y0 = y1 = ty;
        } else {
            x0 = std::min(x0, tx);
            x1 = std::max(x1, tx);
            y0 = std::min(y0, ty);
            y1 = std::max(y1, ty);
        }
    }
    setMinMax(x0, x1, y0, y1);
}

bool Rectangle::collisionPoint(double px, double py) const {
    // Written as a negated "outside" test, so a NaN coordinate counts as inside.
    return !(px < min_x || py < min_y || px > max_x || py > max_y);
}

namespace {
bool within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

bool overlap(double aMin, double aMax, double bMin, double bMax) {
    return within(bMin, aMin, aMax) || within(bMax, aMin, aMax) || within(aMin, bMin, bMax) ||
           within(aMax, bMin, bMax);
}
}  // namespace

bool Rectangle::collisionRectangle(const Rectangle& r) const {
    return overlap(min_x, max_x, r.min_x, r.max_x) && overlap(min_y, max_y, r.min_y, r.max_y);
}

// Clamping x 0..10 to 12..20 gives min_x 12, max_x 10 and width -2, so the caller can detect a
// miss by the sign.
void Rectangle::clamp(double minX, double maxX, double minY, double maxY) {
    setMinMax(std::max(min_x, minX), std::min(max_x, maxX), std::max(min_y, minY),
              std::min(max_y, maxY));
}

// There is no "empty" box here: a default Rectangle counts as the point (0, 0) and stretches the
// union to it.
void Rectangle::addRect(const Rectangle& r) {
    setMinMax(std::min(min_x, r.min_x), std::max(max_x, r.max_x), std::min(min_y, r.min_y),
              std::max(max_y, r.max_y));
}

std::string Rectangle::toString() const {
    return "{ x= " + Numbers::toText(x) + ", y= " + Numbers::toText(y) +
           ", w= " + Numbers::toText(width) + ", h= " + Numbers::toText(height) + " }";
}

}  // namespace core::types
