#pragma once
// A 2D affine map, x' = a x + c y + tx, y' = b x + d y + ty: an object's
// place in its parent, or all the way to the window's pixels.

#include <cmath>

namespace modules::gpu::framework {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // translate(x, y) . rotate(radians) . scale(sx, sy).
    static Affine place(double x, double y, double sx, double sy, double radians) {
        double cs = 1, sn = 0;
        if (radians != 0) {
            cs = std::cos(radians);
            sn = std::sin(radians);
        }
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }

    // This map after `inner`: first inner, then this.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,
                b * inner.tx + d * inner.ty + ty};
    }

    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }

    // The larger of the two axes' lengths: how many pixels one unit takes.
    double scale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }
};

}  // namespace modules::gpu::framework
