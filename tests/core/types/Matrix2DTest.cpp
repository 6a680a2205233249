/*
 * Pins the numeric behaviour of a 2D affine matrix by pushing points through it and comparing the
 * results with hand-worked values. Points are column vectors here, so a product `a` after `b` maps
 * p to a(b(p)), and x' = m11·x + m21·y + dx while y' = m12·x + m22·y + dy. Beside the six numbers,
 * the matrix caches four flags that tell which parts are still identity. The tests check that
 * these flags follow the setters, that shortcuts taken on their strength give the same result as
 * the full product, and that inversion undoes a matrix without altering it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/types/Matrix2D.h"
#include "core/types/Point.h"

using core::types::Matrix2D;
using core::types::Point;

namespace {
// True in `translate` or `rotation` means that part is still identity. `changed` is not the
// opposite of `unchanged`: a new matrix has both set.
struct Flags {
    bool unchanged, changed, translate, rotation;
};

void expectFlags(const Matrix2D& m, Flags f, const char* what) {
    EXPECT_EQ(m.unchanged, f.unchanged) << what << " unchanged";
    EXPECT_EQ(m.changed, f.changed) << what << " changed";
    EXPECT_EQ(m.translate_unchanged, f.translate) << what << " translate_unchanged";
    EXPECT_EQ(m.rotation_unchanged, f.rotation) << what << " rotation_unchanged";
}

// The order of `v` is that of the constructor, m11, m12, m21, m22, dx, dy, which differs from the
// order toString prints. A tolerance of 0 demands equal values but still accepts -0 for 0.
void expectNumbers(const Matrix2D& m, const double (&v)[6], const char* what, double tol = 1e-12) {
    const double got[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], v[i], tol) << what << " number " << i;
}

// The point comes by value because multiplyMatrix2D overwrites it, so callers can reuse their
// probe.
Point apply(const Matrix2D& m, Point p) {
    p.multiplyMatrix2D(m);
    return p;
}
}  // namespace

// In these rows `changed` is true while at least one of the two parts is identity, and turns false
// once both differ, as with setTranslate(5, 0) followed by setScale(2, 2). The exception is
// set_unchanged, which clears it on purpose. Writing a field directly leaves the flags as they
// were until text_unchanged, or a setter that recomputes them, runs; setRotation(0) does not.
TEST(Matrix2D, FlagsFollowTheNumbers) {
    struct Case {
        const char* what;
        std::function<void(Matrix2D&)> steps;
        Flags flags;
    } cases[] = {
        {"new", [](Matrix2D&) {}, {true, true, true, true}},
        {"setTranslate(5, 0)",
         [](Matrix2D& m) { m.setTranslate(5, 0); },
         {false, true, false, true}},
        {"then setScale(2, 2)",
         [](Matrix2D& m) { m.setTranslate(5, 0), m.setScale(2, 2); },
         {false, false, false, false}},
        {"setScale only", [](Matrix2D& m) { m.setScale(2, 1); }, {false, true, true, false}},
        {"set_unchanged clears changed",
         [](Matrix2D& m) { m.setTranslate(1, 1), m.set_unchanged(); },
         {true, false, true, true}},
        {"set_transform",
         [](Matrix2D& m) { m.setScale(3, 3), m.set_transform(0, 0); },
         {true, true, true, true}},
        {"direct writes need text_unchanged",
         [](Matrix2D& m) { m.m21 = 0.5, m.dy = 1, m.text_unchanged(); },
         {false, false, false, false}},
        {"setRotation(0) keeps stale flags",
         [](Matrix2D& m) { m.dx = 3, m.setRotation(0); },
         {true, true, true, true}},
        {"setRotation(90) recomputes",
         [](Matrix2D& m) { m.setRotation(90); },
         {false, true, true, false}},
    };
    for (const auto& c : cases) {
        Matrix2D m;
        c.steps(m);
        expectFlags(m, c.flags, c.what);
    }
}

// The setters are called in the order scale, translate, rotate, yet the turn leaves the
// translation at (10, 20). So (-3, 2) ends at (7, 22).
TEST(Matrix2D, RotationTurnsAfterTheLinearPart) {
    Matrix2D m;
    m.setScale(2, 3);
    m.setTranslate(10, 20);
    m.setRotation(90);
    // rotate(scale(p)) + (x, y): (1, 1) scales to (2, 3), turns to (-3, 2).
    Point p = apply(m, Point(1, 1));
    EXPECT_NEAR(p.x, 7, 1e-12);
    EXPECT_NEAR(p.y, 22, 1e-12);
    // The text lists m11, m21, m12, m22, then the translation, each rounded to two decimals with
    // ties going up: -0.125 gives -0.12, and -0.005 gives 0 without a sign.
    EXPECT_EQ(m.toString(), "{0, -3, 2, 0 : 10, 20}");
    EXPECT_EQ(Matrix2D(0.866, -0.125, 0.5, 1, 12.345, -0.005).toString(),
              "{0.87, 0.5, -0.12, 1 : 12.35, 0}");
    // The images of the unit axes have lengths 2 and 3, and the larger is reported.
    EXPECT_EQ(m.getMaxScale(), 3);
    EXPECT_NEAR(m.determinant(), 6, 1e-12);
}

// The product, its shortcuts for identity parts, and the raw-number forms
// all agree with applying b first and then a.
TEST(Matrix2D, ProductsApplyBThenA) {
    const Matrix2D general(2, 1, -1, 3, 5, 7);
    const Matrix2D other(0.5, -2, 4, 1, -3, 2);
    const Matrix2D move(1, 0, 0, 1, 4, -6);
    const Matrix2D move2(1, 0, 0, 1, -1, 10);
    const Matrix2D id;
    struct Case {
        const char* what;
        const Matrix2D &a, &b;
    } cases[] = {
        {"general", general, other}, {"a identity", id, general}, {"b identity", general, id},
        {"both identity", id, id},   {"two moves", move, move2},  {"a a move", move, general},
        {"b a move", general, move},
    };
    // The first three probes fix all six numbers of an affine map: the origin gives the
    // translation and the two unit points give the columns. The last one tests a point off the
    // axes.
    const Point probes[] = {Point(0, 0), Point(1, 0), Point(0, 1), Point(-3.5, 2.25)};
    for (const auto& c : cases) {
        // The destination's old `changed` flag decides whether the identity shortcuts may run, so
        // the same factors go through both routes and must agree.
        for (bool destChanged : {true, false}) {
            Matrix2D m;
            if (!destChanged) m.setScale(2, 2), m.setTranslate(1, 1);  // takes the full product
            ASSERT_EQ(m.changed, destChanged);
            m.multiplyMatrixes(c.a, c.b);
            Matrix2D raw;
            raw.multiply(c.a.m11, c.a.m12, c.a.m21, c.a.m22, c.a.dx, c.a.dy, c.b.m11, c.b.m12,
                         c.b.m21, c.b.m22, c.b.dx, c.b.dy);
            Matrix2D viaThis(c.a);
            viaThis.multiplyMatrix(c.b);
            for (const Point& p : probes) {
                Point want = apply(c.a, apply(c.b, p));
                for (const Matrix2D* got : {&m, &raw, &viaThis}) {
                    Point g = apply(*got, p);
                    // A comparison within a few units in the last place is enough because the
                    // inputs are short binary fractions, so these products carry no rounding
                    // error.
                    EXPECT_DOUBLE_EQ(g.x, want.x) << c.what;
                    EXPECT_DOUBLE_EQ(g.y, want.y) << c.what;
                }
            }
            // The flags match the numbers; only the identity shortcut clears
            // `changed` as set_unchanged does.
            Matrix2D fresh(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
            // With `changed` false beforehand, identity times identity takes the full product, and
            // its flags are then those of a fresh identity.
            bool viaSetUnchanged = destChanged && c.a.unchanged && c.b.unchanged;
            expectFlags(m,
                        {fresh.unchanged, fresh.changed && !viaSetUnchanged,
                         fresh.translate_unchanged, fresh.rotation_unchanged},
                        c.what);
        }
    }
    // The destination may be one of the factors.
    Matrix2D self(general);
    // The factors must be read before the destination is written. The translation shows it: (5, 7)
    // goes to (10 - 7 + 5, 5 + 21 + 7) = (8, 33).
    self.multiplyMatrixes(self, self);
    expectNumbers(self, {3, 5, -5, 8, 8, 33}, "a after a");

    Matrix2D lin(general);
    lin.multiplyRotation(2, 1, -1, 3, 0.5, -2, 4, 1);
    expectNumbers(lin, {3, -5.5, 7, 7, 5, 7}, "multiplyRotation keeps the translation");

    Matrix2D crt;
    // The linear part comes from `general`, and the translations add up because `move` has no turn
    // or scale: 5 + 4 = 9 and 7 - 6 = 1.
    crt.copy_rotation_transform(move, general);
    expectNumbers(crt, {2, 1, -1, 3, 9, 1}, "copy_rotation_transform");
}

TEST(Matrix2D, InvertMapsPointsBack) {
    Matrix2D turned;
    turned.setRotation(90);
    turned.setTranslate(10, 20);
    Matrix2D scaledTurned;
    scaledTurned.setScale(2, 0.5);
    scaledTurned.setRotation(33);
    scaledTurned.setTranslate(-4, 9);
    struct Case {
        const char* what;
        Matrix2D m;
    } cases[] = {
        {"identity", Matrix2D()},
        {"90 degrees and a move", turned},
        {"scale, turn and move", scaledTurned},
        {"shear", Matrix2D(1, 0, 2, 1, 3, 3)},
    };
    for (const auto& c : cases) {
        Matrix2D inv = c.m.invert();
        for (Point p : {Point(0, 0), Point(10, 20), Point(-7, 3.5)}) {
            Point back = apply(inv, apply(c.m, p));
            EXPECT_NEAR(back.x, p.x, 1e-12) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-12) << c.what;
        }
    }
    // `turned` sends the origin to (10, 20), so its inverse must bring that point back to the
    // origin.
    Point origin = apply(turned.invert(), Point(10, 20));
    EXPECT_NEAR(origin.x, 0, 1e-12);
    EXPECT_NEAR(origin.y, 0, 1e-12);

    expectNumbers(Matrix2D(0, 1, -1, 0).invert(), {0, -1, 1, 0, 0, 0}, "quarter turn", 0);
    // The determinant is 2·2 - 4·1 = 0, so no inverse exists and the result falls back to identity
    // with fresh flags. Callers get no other sign of it here.
    Matrix2D singular(2, 4, 1, 2, 5, 6);
    Matrix2D inv = singular.invert();
    expectNumbers(inv, {1, 0, 0, 1, 0, 0}, "singular gives identity", 0);
    expectFlags(inv, {true, true, true, true}, "singular");
    expectNumbers(singular, {2, 4, 1, 2, 5, 6}, "invert leaves the matrix", 0);
}
