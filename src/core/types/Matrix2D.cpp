/*
 * Computes 2D affine transforms in place on six numbers, where (m11, m12) is the image of the x
 * axis and (m21, m22) that of the y axis. Edits write the numbers and then refresh the flags,
 * usually through `text_unchanged`. Products read those flags to replace the full multiplication
 * by a copy or an addition where a factor is partly the identity.
 */
#include "core/types/Matrix2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/types/Numbers.h"

namespace core::types {

Matrix2D::Matrix2D(double a, double b, double c, double d, double tx, double ty)
    : m11(a), m12(b), m21(c), m22(d), dx(tx), dy(ty) {
    text_unchanged();
}

// The comparisons are exact, with no tolerance: a part that is off by a rounding error counts as
// changed and takes the full product.
void Matrix2D::text_unchanged() {
    translate_unchanged = dx == 0 && dy == 0;
    rotation_unchanged = m12 == 0 && m21 == 0 && m11 == 1 && m22 == 1;
    unchanged = translate_unchanged && rotation_unchanged;
    changed = translate_unchanged || rotation_unchanged;
}

void Matrix2D::set_unchanged() {
    m11 = 1;
    m12 = 0;
    m21 = 0;
    m22 = 1;
    dx = 0;
    dy = 0;
    unchanged = true;
    translate_unchanged = true;
    rotation_unchanged = true;
    changed = false;
}

void Matrix2D::set_transform(double x, double y) {
    m11 = 1;
    m12 = 0;
    m21 = 0;
    m22 = 1;
    dx = x;
    dy = y;
    text_unchanged();
}

void Matrix2D::setTranslate(double x, double y) {
    dx = x;
    dy = y;
    text_unchanged();
}

// Overwrites the whole linear part, so an earlier `setRotation` is lost; to have both, scale first
// and then rotate.
void Matrix2D::setScale(double sx, double sy) {
    m11 = sx;
    m12 = 0;
    m21 = 0;
    m22 = sy;
    text_unchanged();
}

// The turn comes after the present linear part and leaves dx and dy alone. From a scale of (2, 1),
// 90 degrees gives about m11 = 0, m12 = 2, m21 = -1, m22 = 0. A turn of 360 leaves tiny sine
// remainders, so `rotation_unchanged` stays false.
void Matrix2D::setRotation(double degrees) {
    if (degrees == 0) return;
    double r = degrees * std::numbers::pi / 180;
    double c = std::cos(r), s = std::sin(r);
    // All four results are computed before any is stored, since each pair reads both old values.
    double n11 = c * m11 - s * m12;
    double n12 = s * m11 + c * m12;
    double n21 = c * m21 - s * m22;
    double n22 = s * m21 + c * m22;
    m11 = n11;
    m12 = n12;
    m21 = n21;
    m22 = n22;
    text_unchanged();
}

void Matrix2D::multiplyMatrixes(const Matrix2D& a, const Matrix2D& b) {
    // This is the flag of this matrix from before the product, not of a or b. Both routes give the
    // same transform; the flag only decides whether the shortcuts are tried.
    if (changed) {
        if (a.unchanged && b.unchanged) {
            set_unchanged();
            return;
        }
        if (a.unchanged) {
            copy(b);
            return;
        }
        if (b.unchanged) {
            copy(a);
            return;
        }
        if (a.rotation_unchanged) {
            // Both linear parts the identity, or a a pure translation: the
            // linear part is b's and the translations add.
            copy_rotation_transform(a, b);
            return;
        }
    }
    multiply(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy, b.m11, b.m12, b.m21, b.m22, b.dx, b.dy);
}

void Matrix2D::multiplyMatrix(const Matrix2D& m) {
    if (m.unchanged) return;
    multiplyMatrixes(*this, m);
}

// The factors come by value, so this matrix's own numbers can be passed while it is being
// overwritten. b's translation goes through a's linear part before a's is added: with a scaling by
// 2 and moving x by 10, and b moving x by 3, dx = 2 * 3 + 10 = 16.
void Matrix2D::multiply(double a11, double a12, double a21, double a22, double adx, double ady,
                        double b11, double b12, double b21, double b22, double bdx, double bdy) {
    m11 = a11 * b11 + a21 * b12;
    m21 = a11 * b21 + a21 * b22;
    m12 = a12 * b11 + a22 * b12;
    m22 = a12 * b21 + a22 * b22;
    dx = a11 * bdx + a21 * bdy + adx;
    dy = a12 * bdx + a22 * bdy + ady;
    text_unchanged();
}

void Matrix2D::multiplyRotation(double a11, double a12, double a21, double a22, double b11,
                                double b12, double b21, double b22) {
    m11 = a11 * b11 + a21 * b12;
    m21 = a11 * b21 + a21 * b22;
    m12 = a12 * b11 + a22 * b12;
    m22 = a12 * b21 + a22 * b22;
    text_unchanged();
}

void Matrix2D::copy_rotation_transform(const Matrix2D& a, const Matrix2D& b) {
    // Taken before the writes below, as a or b may be this matrix.
    double tx = a.dx + b.dx, ty = a.dy + b.dy;
    m11 = b.m11;
    m12 = b.m12;
    m21 = b.m21;
    m22 = b.m22;
    dx = tx;
    dy = ty;
    text_unchanged();
}

void Matrix2D::copy(const Matrix2D& m) {
    m11 = m.m11;
    m12 = m.m12;
    m21 = m.m21;
    m22 = m.m22;
    dx = m.dx;
    dy = m.dy;
    text_unchanged();
}

Matrix2D Matrix2D::invert() const {
    double det = determinant();
    // Only an exact 0 is caught; a tiny determinant gives very large entries. For scale (2, 4) and
    // translation (6, 8), det is 8 and the inverse has scale (0.5, 0.25) and translation (-3, -2).
    if (det == 0) return Matrix2D();
    return Matrix2D(m22 / det, -m12 / det, -m21 / det, m11 / det, (m21 * dy - m22 * dx) / det,
                    (m12 * dx - m11 * dy) / det);
}

// The larger length of the two rows that produce x and y, so mirroring does not matter: a scale of
// (-3, 2) gives 3.
double Matrix2D::getMaxScale() const {
    return std::max(std::sqrt(m11 * m11 + m21 * m21), std::sqrt(m12 * m12 + m22 * m22));
}

std::string Matrix2D::toString() const {
    // Two decimals, halves upward. No 32-bit store in between, so large
    // translations print as they are.
    auto t = [](double v) { return Numbers::toText(Numbers::roundHalfUp(v * 100) / 100); };
    return "{" + t(m11) + ", " + t(m21) + ", " + t(m12) + ", " + t(m22) + " : " + t(dx) + ", " +
           t(dy) + "}";
}

}  // namespace core::types
