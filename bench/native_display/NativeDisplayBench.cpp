/*
 * Times frames of one fixed scene, 500 pictures and 20 labels, drawn by a cairo-backed display
 * list, and sets whole frames beside a plain cairo loop over the same bitmaps. Scene makes the
 * bitmaps and the random layout, and its build() turns them into display list objects; Direct then
 * reads the same pictures and the built text fields. So the order matters: Scene, list, build(),
 * present(), and only then Direct. The benchmarks differ in what they do before present():
 * invalidate everything, change a little, or change nothing.
 */
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/DisplayList.h"
#include "platform/cairo/CairoCompositor.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/TtfTextService.h"

using core::types::make;
using core::types::Ref;
using namespace platform;

namespace {

constexpr int W = 640, H = 1136;
constexpr int PICTURES = 500, TEXTS = 20;

// An atlas of round pieces with soft edges on a 1024 x 1024 sheet, and a
// full-screen backdrop.
Ref<BitmapData> paintAtlas(int w, int h, bool pieces) {
    auto b = make<BitmapData>(w, h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b->pixels()),
                                                             CAIRO_FORMAT_ARGB32, w, h, b->stride());
    cairo_t* cr = cairo_create(s);
    if (pieces) {
        // Cells are 96 pixels wide and start every 99, from 3. On the 1024 sheet the last start is
        // 3 + 9 * 99 = 894, which gives 10 x 10 cells; Scene picks a cell with rng() % 100 and
        // repeats the 3 and 99, so these numbers must change together.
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
    // cairo wrote straight into the bitmap's memory, so the change is announced by hand, after the
    // surface is gone and its drawing finished.
    b->touch();
    return b;
}

// A region (sx, sy, sw, sh) of a sheet and its place in the window. The atlas number, 0 for the
// backdrop and 1 for the pieces, also indexes Direct's sources_.
struct Picture {
    int atlas, sx, sy, sw, sh;
    double x, y;
};

// The scene, described once and built both ways.
struct Scene {
    Scene() : text(), backdrop(paintAtlas(W, H, false)), pieces(paintAtlas(1024, 1024, true)) {
        TextService::install(&text);
        // The seed is fixed and the values are reduced with %, not by a library distribution, so
        // each run lays out the same scene.
        std::mt19937 rng(3);
        // The backdrop has to stay at index 0: it is drawn first, beneath the pieces, and
        // BM_FewChanges skips it by that index.
        pictures.push_back({0, 0, 0, W, H, 0, 0});
        for (int i = 1; i < PICTURES; ++i) {
            // Cell 57 gives the source corner (3 + 7 * 99, 3 + 5 * 99) = (696, 498). The size runs
            // from 48 to 96, so a region never reaches the next cell, and places below W - 96 and
            // H - 96 keep the whole piece in the window.
            int cell = int(rng() % 100), size = 48 + int(rng() % 49);
            pictures.push_back({1, 3 + (cell % 10) * 99, 3 + (cell / 10) * 99, size, size, double(rng() % (W - 96)),
                                double(rng() % (H - 96))});
        }
        for (int i = 0; i < TEXTS; ++i) {
            TextFormat f;
            f.font = i % 2 ? "Times New Roman" : "HelveticaNeue";
            f.size = 24 + i % 3 * 4;
            f.color = i % 2 ? 0xFF0000 : 0xFFFFFF;
            f.align = TextAlign(i % 3);
            formats.push_back(f);
            labels.push_back("Score " + std::to_string(1000 + i * 37));
        }
    }
    // The installed service is this object's own member, so it is withdrawn before the member
    // dies.
    ~Scene() { TextService::install(nullptr); }

    // Through the display list: a root container, one bitmap per picture
    // inside a node container (as the scene graph lays out its nodes), one
    // text field per label.
    void build(DisplayList& list) {
        // Kept as a member because BM_WholeFrame scales the whole scene through it.
        root = list.createContainer();
        list.stage()->addChild(root);
        for (const auto& p : pictures) {
            auto node = list.createContainer();
            node->setX(p.x);
            node->setY(p.y);
            auto b = list.createBitmap(p.atlas ? pieces : backdrop);
            b->setSourceRect(p.sx, p.sy, p.sw, p.sh);
            node->addChild(b);
            root->addChild(node);
            nodes.push_back(node);
        }
        for (int i = 0; i < TEXTS; ++i) {
            auto t = list.createTextField();
            t->setFormat(formats[i]);
            t->setWidth(300);
            t->setHeight(40);
            t->setText(labels[i]);
            // Two columns, at 20 and 320, with each label 52 lower than the last; label 19 starts
            // at 40 + 19 * 52 = 1028 and its 40 pixels still fit in the height of 1136.
            t->setX(20 + i % 2 * 300);
            t->setY(40 + i * 52);
            root->addChild(t);
            fields.push_back(t);
        }
    }

    sdl::TtfTextService text;
    Ref<BitmapData> backdrop, pieces;
    std::vector<Picture> pictures;
    std::vector<TextFormat> formats;
    std::vector<std::string> labels;
    Ref<DisplayContainer> root;
    std::vector<Ref<DisplayContainer>> nodes;
    std::vector<Ref<DisplayText>> fields;
};

// The same pictures and text pictures drawn straight with cairo.
class Direct {
public:
    // Needs a scene already built: with no fields yet, the labels would be missing from the
    // comparison. Label pictures are rendered once here, so frame() times only their drawing.
    explicit Direct(Scene& s) : scene_(s) {
        target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cr_ = cairo_create(target_);
        // The order must match Picture::atlas: backdrop first, pieces second. The surfaces use the
        // bitmaps' pixels in place, without a copy.
        for (auto* b : {scene_.backdrop.get(), scene_.pieces.get()})
            sources_.push_back(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b->pixels()),
                                                                   CAIRO_FORMAT_ARGB32, b->width(), b->height(),
                                                                   b->stride()));
        for (size_t i = 0; i < scene_.fields.size(); ++i) {
            auto& t = scene_.fields[i];
            auto img = scene_.text.render(t->layout(), t->format(), t->width(), t->height(), 1);
            texts_.push_back(img);
            textSurfaces_.push_back(cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(img->pixels()), CAIRO_FORMAT_ARGB32, img->width(), img->height(),
                img->stride()));
        }
    }
    ~Direct() {
        for (auto* s : sources_) cairo_surface_destroy(s);
        for (auto* s : textSurfaces_) cairo_surface_destroy(s);
        cairo_destroy(cr_);
        cairo_surface_destroy(target_);
    }
    void frame() {
        // SOURCE replaces the last frame's pixels outright; OVER then blends the soft edges of
        // pieces and text onto what lies below.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        for (const auto& p : scene_.pictures) {
            // Shifts the sheet so that its pixel (sx, sy) lands on (x, y): with sx 696 and x 100
            // the sheet starts at -596. The rectangle then lets only the wanted region through.
            cairo_set_source_surface(cr_, sources_[p.atlas], p.x - p.sx, p.y - p.sy);
            cairo_rectangle(cr_, p.x, p.y, p.sw, p.sh);
            cairo_fill(cr_);
        }
        for (size_t i = 0; i < textSurfaces_.size(); ++i) {
            auto& t = scene_.fields[i];
            cairo_set_source_surface(cr_, textSurfaces_[i], t->x(), t->y());
            cairo_rectangle(cr_, t->x(), t->y(), texts_[i]->width(), texts_[i]->height());
            cairo_fill(cr_);
        }
        cairo_surface_flush(target_);
    }

private:
    Scene& scene_;
    cairo_surface_t* target_;
    cairo_t* cr_;
    std::vector<cairo_surface_t*> sources_, textSurfaces_;
    // Owns the pixels that textSurfaces_ point into, so it must live as long as those surfaces;
    // members go after the destructor's body, which destroys the surfaces first.
    std::vector<Ref<BitmapData>> texts_;
};

// Milliseconds of one call, by a clock that never runs backwards.
double msOf(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// A whole frame drawn through the display list against the same pictures
// drawn straight with cairo, alternately in each iteration; the counters
// give both times and their ratio.
static void BM_WholeFrameAgainstDirectCairo(benchmark::State& state) {
    Scene scene;
    sdl::CairoDisplayList list(nullptr, W, H);
    scene.build(list);
    list.present();  // text pictures and caches made once
    Direct direct(scene);
    direct.frame();
    double native = 0, plain = 0;
    for (auto _ : state) {
        native += msOf([&] {
            // Without this, present() would find nothing changed and the loop would time the idle
            // case of BM_NothingChanged.
            list.compositor().invalidate();
            list.present();
        });
        plain += msOf([&] { direct.frame(); });
    }
    double n = double(state.iterations());
    state.counters["native_ms"] = native / n;
    state.counters["direct_ms"] = plain / n;
    // Both sums cover the same iterations, so their quotient is also the ratio of the mean times;
    // above 1 the display list is the slower.
    state.counters["ratio"] = native / plain;
}
BENCHMARK(BM_WholeFrameAgainstDirectCairo)->Unit(benchmark::kMillisecond)->MinTime(2);

// A whole frame through the display list alone, in a window of the design
// size and in a 750 x 1334 one (the design space stretched to it, every
// picture drawn from its copy at screen size).
static void BM_WholeFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    Scene scene;
    sdl::CairoDisplayList list(nullptr, w, h);
    scene.build(list);
    auto fit = DisplayList::fitDesign(w, h, W, H, true);
    // The two factors differ a little at 750 x 1334: 750 / 640 is about 1.172 and 1334 / 1136
    // about 1.174.
    scene.root->setScaleX(fit.scaleX);
    scene.root->setScaleY(fit.scaleY);
    list.present();
    for (auto _ : state) {
        list.compositor().invalidate();
        list.present();
    }
}
BENCHMARK(BM_WholeFrame)->Args({W, H})->Args({750, 1334})->Unit(benchmark::kMillisecond);

// The usual frame: a few pieces move, one label changes.
static void BM_FewChanges(benchmark::State& state) {
    Scene scene;
    sdl::CairoDisplayList list(nullptr, W, H);
    scene.build(list);
    list.present();
    int tick = 0;
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) {
            // Tick 0 moves nodes 1, 14, 27, 40 and 53, tick 1 moves 8, 21 and so on. The remainder
            // by 499 plus 1 stays within 1 to 499, so the backdrop never moves.
            auto& node = scene.nodes[1 + (tick * 7 + k * 13) % (PICTURES - 1)];
            // Wraps near the bottom: 1038 + 3 = 1041 becomes 1, since H - 96 is 1040.
            node->setY(std::fmod(node->y() + 3, H - 96));
        }
        // The labels take turns, and the growing tick gives each a text it has not had, so every
        // frame has a real text change.
        scene.fields[tick % TEXTS]->setText("Score " + std::to_string(tick));
        ++tick;
        list.present();
    }
}
BENCHMARK(BM_FewChanges)->Unit(benchmark::kMillisecond);

// A frame where nothing changed.
static void BM_NothingChanged(benchmark::State& state) {
    Scene scene;
    sdl::CairoDisplayList list(nullptr, W, H);
    scene.build(list);
    // Draws the scene once outside the timing, so the loop meets a list with no pending changes.
    list.present();
    for (auto _ : state) list.present();
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMicrosecond);
