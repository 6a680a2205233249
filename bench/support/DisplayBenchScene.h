#pragma once
// The scene of the display benchmarks, described once for both back ends:
// a full-screen backdrop and 499 pieces cut from one 1024 x 1024 atlas of
// round pieces with soft edges, at seeded places over 640 x 1136, and 20
// labels in two fonts, two colours and three alignments.

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/TextFormat.h"

namespace bench_scene {

constexpr int W = 640, H = 1136;
constexpr int PICTURES = 500, TEXTS = 20;

// The atlas of pieces (`pieces`) or a full-screen backdrop.
inline core::types::Ref<platform::BitmapData> paintAtlas(int w, int h, bool pieces) {
    auto b = core::types::make<platform::BitmapData>(w, h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b->pixels()),
                                                             CAIRO_FORMAT_ARGB32, w, h, b->stride());
    cairo_t* cr = cairo_create(s);
    if (pieces) {
        for (int y = 3; y + 96 <= h; y += 99)
            for (int x = 3; x + 96 <= w; x += 99) {
                cairo_pattern_t* g = cairo_pattern_create_radial(x + 40, y + 40, 5, x + 48, y + 48, 48);
                cairo_pattern_add_color_stop_rgba(g, 0, (x % 7) / 7.0, (y % 5) / 5.0, 0.8, 1);
                cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.2, (x % 3) / 3.0, 0.9);
                cairo_set_source(cr, g);
                cairo_arc(cr, x + 48, y + 48, 47, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
    } else {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.8, 0.6);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.5, 0.7);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    b->touch();
    return b;
}

// One picture: its atlas (0 the backdrop, 1 the pieces), the region and
// where it stands.
struct Picture {
    int atlas, sx, sy, sw, sh;
    double x, y;
};

struct DisplayScene {
    DisplayScene() : backdrop(paintAtlas(W, H, false)), pieces(paintAtlas(1024, 1024, true)) {
        std::mt19937 rng(3);
        pictures.push_back({0, 0, 0, W, H, 0, 0});
        for (int i = 1; i < PICTURES; ++i) {
            int cell = int(rng() % 100), size = 48 + int(rng() % 49);
            pictures.push_back({1, 3 + (cell % 10) * 99, 3 + (cell / 10) * 99, size, size, double(rng() % (W - 96)),
                                double(rng() % (H - 96))});
        }
        for (int i = 0; i < TEXTS; ++i) {
            platform::TextFormat f;
            f.font = i % 2 ? "Times New Roman" : "HelveticaNeue";
            f.size = 24 + i % 3 * 4;
            f.color = i % 2 ? 0xFF0000 : 0xFFFFFF;
            f.align = platform::TextAlign(i % 3);
            formats.push_back(f);
            labels.push_back("Score " + std::to_string(1000 + i * 37));
        }
    }
    // Where label i stands, in a 300 x 40 box.
    static double labelX(int i) { return 20 + i % 2 * 300; }
    static double labelY(int i) { return 40 + i * 52; }

    core::types::Ref<platform::BitmapData> backdrop, pieces;
    std::vector<Picture> pictures;
    std::vector<platform::TextFormat> formats;
    std::vector<std::string> labels;
};

// The time a call takes, in milliseconds.
inline double msOf(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench_scene
