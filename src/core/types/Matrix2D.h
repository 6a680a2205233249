#pragma once
// The 2D affine transform of the scene graph. A point (x, y) maps to
// (m11*x + m21*y + dx, m12*x + m22*y + dy).
//
// The four flags say which parts are the identity and let products and box
// mappings skip work. Every operation here keeps them up to date; code that
// writes the six numbers directly calls text_unchanged afterwards.

#include <string>

#include "core/types/RefCounted.h"

namespace core::types {

class Matrix2D : public RefCounted {
public:
    Matrix2D() = default;
    Matrix2D(double m11, double m12, double m21, double m22, double dx = 0, double dy = 0);

    // Recomputes the flags from the six numbers.
    void text_unchanged();
    // The identity, flags set directly.
    void set_unchanged();
    // Identity linear part and translation (x, y).
    void set_transform(double x, double y);
    void setTranslate(double x, double y);
    // Linear part diag(sx, sy); the translation stays.
    void setScale(double sx, double sy);
    // Turns the present linear part by the angle (0 does nothing at all).
    void setRotation(double degrees);

    // this := a after b (b applies first). a or b may be this matrix.
    void multiplyMatrixes(const Matrix2D& a, const Matrix2D& b);
    // this := this after m; nothing when m is the identity.
    void multiplyMatrix(const Matrix2D& m);
    // this := a after b, each given by its six numbers in constructor order.
    void multiply(double a11, double a12, double a21, double a22, double adx, double ady,
                  double b11, double b12, double b21, double b22, double bdx, double bdy);
    // Linear part := a's after b's; the translation stays.
    void multiplyRotation(double a11, double a12, double a21, double a22, double b11, double b12,
                          double b21, double b22);
    // Translation a + b, linear part of b.
    void copy_rotation_transform(const Matrix2D& a, const Matrix2D& b);
    void copy(const Matrix2D& m);

    // The inverse as a new matrix; a singular matrix gives the identity.
    Matrix2D invert() const;
    double determinant() const { return m11 * m22 - m21 * m12; }
    double getMaxScale() const;
    // "{m11, m21, m12, m22 : dx, dy}", each to two decimals.
    std::string toString() const override;

    double m11 = 1;
    double m12 = 0;
    double m21 = 0;
    double m22 = 1;
    double dx = 0;
    double dy = 0;

    bool translate_unchanged = true;  // dx and dy are 0
    bool rotation_unchanged = true;   // the linear part is the identity
    bool unchanged = true;            // both: the whole matrix is the identity
    bool changed = true;              // at least one of the two parts is the identity
};

}  // namespace core::types
