/*
 * Checks the geometry of Rectangle and Point, with Matrix2D supplying the transforms. A Rectangle
 * describes one box twice, by x, y, width and height and by its min and max edges, so the first
 * test edits a box in many ways and has expectBox read both forms after each edit. The collision
 * test treats edges as part of the box. The Point test mixes methods that return a new point with
 * methods that change the point they are called on, so the order of its lines matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/types/Matrix2D.h"
#include "core/types/Point.h"
#include "core/types/Rectangle.h"

using core::types::Matrix2D;
using core::types::Point;
using core::types::Rectangle;

namespace {
// Both forms of the box, checked against each other and against the edges.
void expectBox(const Rectangle& r, double minX, double minY, double maxX, double maxY,
               const char* what, double tol = 0) {
    EXPECT_NEAR(r.min_x, minX, tol) << what;
    EXPECT_NEAR(r.min_y, minY, tol) << what;
    EXPECT_NEAR(r.max_x, maxX, tol) << what;
    EXPECT_NEAR(r.max_y, maxY, tol) << what;
    // Compared exactly even when tol is not zero: a transform may round the edges, but x, y, width
    // and height must still follow from the rounded edges without any further difference.
    EXPECT_EQ(r.x, r.min_x) << what;
    EXPECT_EQ(r.y, r.min_y) << what;
    EXPECT_EQ(r.width, r.max_x - r.min_x) << what;
    EXPECT_EQ(r.height, r.max_y - r.min_y) << what;
}
}  // namespace

TEST(Rectangle, BothFormsStayInStep) {
    Matrix2D turned;
    turned.setRotation(90);
    // Scales x by 2 and y by 3, then moves by (5, -5). The edges 10..40 and 20..60 become
    // 2*10+5=25 to 2*40+5=85 and 3*20-5=55 to 3*60-5=175.
    Matrix2D moved(2, 0, 0, 3, 5, -5);
    struct Case {
        const char* what;
        // Receives a fresh box with edges 10..40 and 20..60, so no row depends on another.
        // Clamping x to 50..70 raises min_x to 50 and leaves max_x at 40: the width becomes -10
        // instead of being cut to 0.
        std::function<void(Rectangle&)> edit;
        double minX, minY, maxX, maxY;
        // Not zero for the quarter turn alone, since the cosine of 90 degrees does not come out as
        // an exact 0 in doubles.
        double tol;
    } cases[] = {
        {"constructor", [](Rectangle&) {}, 10, 20, 40, 60, 0},
        {"setRectangle", [](Rectangle& r) { r.setRectangle(1, 2, 3, 4); }, 1, 2, 4, 6, 0},
        {"setMinMax takes x edges first", [](Rectangle& r) { r.setMinMax(1, 2, 3, 4); }, 1, 3, 2, 4,
         0},
        {"setMinMax reversed gives negative width", [](Rectangle& r) { r.setMinMax(5, 1, 0, 2); },
         5, 0, 1, 2, 0},
        {"copy", [](Rectangle& r) { r.copy(Rectangle(-1, -2, 3, 4)); }, -1, -2, 2, 2, 0},
        {"clamp to an inner box", [](Rectangle& r) { r.clamp(0, 30, 30, 100); }, 10, 30, 30, 60, 0},
        {"clamp disjoint leaves negative size", [](Rectangle& r) { r.clamp(50, 70, 0, 100); }, 50,
         20, 40, 60, 0},
        {"addRect", [](Rectangle& r) { r.addRect(Rectangle(0, 50, 5, 50)); }, 0, 20, 40, 100, 0},
        {"multiply by identity", [](Rectangle& r) { r.multiply(Matrix2D()); }, 10, 20, 40, 60, 0},
        {"multiply by scale and move", [&](Rectangle& r) { r.multiply(moved); }, 25, 55, 85, 175,
         0},
        {"multiply by 90 degrees",
         [&](Rectangle& r) { r.setRectangle(0, 0, 10, 10), r.multiply(turned); }, -10, 0, 0, 10,
         1e-12},
    };
    for (const auto& c : cases) {
        Rectangle r(10, 20, 30, 40);
        c.edit(r);
        expectBox(r, c.minX, c.minY, c.maxX, c.maxY, c.what, c.tol);
    }
    Rectangle r(10, 20, 30, 40);
    EXPECT_EQ(r.area(), 1200);
    EXPECT_EQ(r.clone().toString(), "{ x= 10, y= 20, w= 30, h= 40 }");
}

TEST(Rectangle, CollisionsIncludeEdges) {
    Rectangle r(10, 20, 30, 40);
    struct PointCase {
        double x, y;
        // An edge counts as inside: (40, 60) is the far corner, 10+30 and 20+40, and hits, while
        // 40.5 is already out.
        bool inside;
    } points[] = {
        {40, 60, true},    {10, 20, true},     {25, 30, true},  {40.5, 60, false},
        {9.99, 30, false}, {20, 60.01, false}, {20, 19, false},
    };
    for (const auto& c : points)
        EXPECT_EQ(r.collisionPoint(c.x, c.y), c.inside) << c.x << "," << c.y;

    // Both axes must overlap for a hit. The row crossing on x has no corner of either box inside
    // the other, so a test of corners alone would miss it.
    struct RectCase {
        Rectangle other;
        bool hit;
        const char* what;
    } rects[] = {
        {Rectangle(40, 20, 10, 10), true, "shares the right edge"},
        {Rectangle(0, 60, 10, 5), true, "touches a corner"},
        {Rectangle(15, 25, 5, 5), true, "inside"},
        {Rectangle(0, 0, 100, 100), true, "around"},
        {Rectangle(0, 30, 100, 5), true, "crosses on x"},
        {Rectangle(41, 20, 10, 10), false, "right of it"},
        {Rectangle(15, 0, 5, 19), false, "above it"},
        {Rectangle(0, 0, 5, 100), false, "overlaps on y only"},
    };
    for (const auto& c : rects) {
        EXPECT_EQ(r.collisionRectangle(c.other), c.hit) << c.what;
        // The answer may not depend on which box asks; swapping also turns the "inside" row into
        // an "around" one.
        EXPECT_EQ(c.other.collisionRectangle(r), c.hit) << c.what << " (swapped)";
    }
}

TEST(Point, OperationsAndClamp) {
    Point p(3, 4);
    EXPECT_EQ(p.length(), 5);
    EXPECT_EQ(p.add(Point(1, 1)).toString(), "{ x= 4, y= 5 }");
    EXPECT_EQ(p.subtract(Point(1, 1)).toString(), "{ x= 2, y= 3 }");
    EXPECT_EQ(p.addxy(-3, 0.5).toString(), "{ x= 0, y= 4.5 }");
    EXPECT_EQ(p.toString(), "{ x= 3, y= 4 }");  // untouched by the above

    Point q(1, 0);
    q.setRotation(90);  // x towards y: clockwise on a screen with y down
    EXPECT_NEAR(q.x, 0, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);
    EXPECT_NEAR(q.getAngle(), 90, 1e-12);
    // Takes the angle and then the length, replacing both: q becomes about (-2, 0). The matrix
    // below only moves by (5, 7), which gives (3, 7).
    q.setAngle(180, 2);
    EXPECT_NEAR(q.x, -2, 1e-15);
    q.multiplyMatrix2D(Matrix2D(1, 0, 0, 1, 5, 7));
    EXPECT_NEAR(q.x, 3, 1e-15);
    EXPECT_NEAR(q.y, 7, 1e-15);

    Point zero;
    // A zero vector has no direction, and dividing by its length would give NaN; it has to stay at
    // zero.
    zero.normalize();
    EXPECT_EQ(zero.toString(), "{ x= 0, y= 0 }");

    struct ClampCase {
        Point p;
        Rectangle r;
        // For a box of negative size the lower bound wins: with edges 10 and 5, both 50 and -50
        // end at 10.
        double x, y;
    } clamps[] = {
        {Point(-5, 50), Rectangle(0, 0, 10, 10), 0, 10},
        {Point(5, 5), Rectangle(0, 0, 10, 10), 5, 5},
        {Point(50, -50), Rectangle(10, 10, -5, -5), 10, 10},  // max below min: the minimum
    };
    for (auto& c : clamps) {
        c.p.clamp(c.r);
        EXPECT_EQ(c.p.x, c.x);
        EXPECT_EQ(c.p.y, c.y);
    }
}
