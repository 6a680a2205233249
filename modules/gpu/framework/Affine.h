#pragma once
// A 2D affine map, x' = a x + c y + tx, y' = b x + d y + ty: an object's
// place in its parent, or all the way to the window's pixels.

#include <cmath>
#include <numbers>

namespace modules::gpu::framework {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Affine&) const = default;

    // translate(x, y) . rotate(radians) . scale(sx, sy).
    static Affine place(double x, double y, double sx, double sy, double radians) {
        double cs = 1, sn = 0;
        if (radians != 0) {
            // Whole quarter turns exactly (a full turn arrives as 2 pi, whose
            // sine is not quite 0), so that such objects stay upright and on
            // whole pixels, as on the native display list.
            const double q = radians / (std::numbers::pi / 2), k = std::round(q);
            if (std::fabs(q - k) < 1e-9 && std::fabs(k) < 1e9) {
                static const double cs4[4] = {1, 0, -1, 0}, sn4[4] = {0, 1, 0, -1};
                const int i = int(((long long)k % 4 + 4) % 4);
                cs = cs4[i];
                sn = sn4[i];
            } else {
                cs = std::cos(radians);
                sn = std::sin(radians);
            }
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
