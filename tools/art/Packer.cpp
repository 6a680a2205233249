/*
 * Places the rectangles by keeping a list of free areas that may overlap one another. pack places
 * pinned items while it walks the input, sets the others aside, sorts them largest first and gives
 * each the free area it fits most tightly. After each placement cut takes the used area out of the
 * list, so the next search sees only what is left. Results are stored by input index, so the
 * placing order does not show in them.
 */
#include "tools/art/Packer.h"

#include <algorithm>
#include <tuple>

namespace tools::art {

void Packer::cut(std::vector<Rect>& free, const Rect& u) {
    std::vector<Rect> next;
    // Each free rectangle touched by u is replaced by up to four full-length strips beside it.
    // Cutting 30x20 at the origin out of 100x100 leaves {30,0,70,100} and {0,20,100,80}, which
    // share a corner area.
    for (const Rect& f : free) {
        if (u.x >= f.x + f.w || u.x + u.w <= f.x || u.y >= f.y + f.h || u.y + u.h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
        if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
        if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
        if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
    }
    // Drop free rectangles inside others (of two equal ones, the later goes).
    std::vector<Rect> kept;
    for (size_t i = 0; i < next.size(); ++i) {
        const Rect& a = next[i];
        bool inside = false;
        for (size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j) continue;
            const Rect& b = next[j];
            bool contained = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
            bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            if (contained && (!same || i > j)) inside = true;
        }
        if (!inside) kept.push_back(a);
    }
    free.swap(kept);
}

std::optional<std::vector<Packer::Place>> Packer::pack(int W, int H, const std::vector<Item>& items) {
    std::vector<Place> places(items.size());
    if (items.size() == 1 && items[0].width == W && items[0].height == H) {
        places[0] = {items[0].id, 0, 0, W, H};
        return places;
    }
    // Work in a sheet shrunk by the margin, with every rectangle grown by the
    // gap: then touching grown rectangles keep the gap between the real ones.
    std::vector<Rect> free{{0, 0, W - GAP, H - GAP}};
    std::vector<size_t> order;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.width <= 0 || it.height <= 0) return std::nullopt;
        if (it.pinned) {
            // Only the left and top grow by GAP, matching the unpinned items below. A pin at x = 3
            // becomes r.x = 0, the smallest value allowed.
            Rect r{it.x - GAP, it.y - GAP, it.width + GAP, it.height + GAP};
            if (r.x < 0 || r.y < 0 || r.x + r.w > W - GAP || r.y + r.h > H - GAP) return std::nullopt;
            bool clear = std::any_of(free.begin(), free.end(), [&](const Rect& f) {
                return r.x >= f.x && r.y >= f.y && r.x + r.w <= f.x + f.w && r.y + r.h <= f.y + f.h;
            });
            if (!clear) return std::nullopt;
            cut(free, r);
            places[i] = {it.id, it.x, it.y, it.width, it.height};
        } else {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Item& p = items[a];
        const Item& q = items[b];
        auto key = [](const Item& it) {
            // Negated sizes put the longest side first, then the larger area: 40x10 goes before
            // 30x30. The id settles ties.
            return std::make_tuple(-std::max(it.width, it.height), -it.width * it.height, it.id);
        };
        return key(p) < key(q);
    });
    for (size_t i : order) {
        const Item& it = items[i];
        int w = it.width + GAP, h = it.height + GAP;
        bool found = false;
        std::tuple<int, int, int, int> best;
        Rect at{};
        for (const Rect& f : free) {
            if (w > f.w || h > f.h) continue;
            int dw = f.w - w, dh = f.h - h;
            // The smaller leftover counts first: a 13x13 need in a 20x50 area scores (7, 37) and
            // loses to a 15x15 area at (2, 2). Full ties go to the topmost, then leftmost area.
            auto key = std::make_tuple(std::min(dw, dh), std::max(dw, dh), f.y, f.x);
            if (!found || key < best) {
                best = key;
                at = f;
                found = true;
            }
        }
        if (!found) return std::nullopt;
        cut(free, {at.x, at.y, w, h});
        places[i] = {it.id, at.x + GAP, at.y + GAP, it.width, it.height};
    }
    return places;
}

}  // namespace tools::art
