#pragma once
// Two pictures of one scene compared: the pixels that differ on an edge
// (cairo antialiases edges, OpenGL does not) counted apart from the
// interior ones, which must agree within a small tolerance.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "support/GpuStage.h"

namespace support {

// Where two pictures differ by more than `tolerance` on a channel.
struct Difference {
    int edge = 0;      // pixels on an edge in either picture
    int interior = 0;  // pixels whose neighbours all match them, in both
};

inline bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

inline bool onEdge(const Shot& p, int x, int y) {
    const uint32_t c = p.at(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, p.width - 1), ny = std::clamp(y + dy, 0, p.height - 1);
            if (!close(p.at(nx, ny), c, 2)) return true;
        }
    return false;
}

inline Difference compare(const Shot& a, const Shot& b, int tolerance = 3) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!close(a.at(x, y), b.at(x, y), tolerance)) (onEdge(a, x, y) || onEdge(b, x, y) ? d.edge : d.interior)++;
    return d;
}

}  // namespace support
