#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/support/DisplayBenchScene.h"
#include "platform/DisplayList.h"
#include "platform/cairo/CairoCompositor.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/TtfTextService.h"

using core::types::make;
using core::types::Ref;
using namespace platform;

namespace {

using bench_scene::H;
using bench_scene::msOf;
using bench_scene::PICTURES;
using bench_scene::TEXTS;
using bench_scene::W;

// The scene, described once (DisplayBenchScene.h) and built both ways.
struct Scene : bench_scene::DisplayScene {
    Scene() { TextService::install(&text); }
    ~Scene() { TextService::install(nullptr); }

    // Through the display list: a root container, one bitmap per picture
    // inside a node container (as the scene graph lays out its nodes), one
    // text field per label.
    void build(DisplayList& list) {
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
            t->setX(labelX(i));
            t->setY(labelY(i));
            root->addChild(t);
            fields.push_back(t);
        }
    }

    sdl::TtfTextService text;
    Ref<DisplayContainer> root;
    std::vector<Ref<DisplayContainer>> nodes;
    std::vector<Ref<DisplayText>> fields;
};

// The same pictures and text pictures drawn straight with cairo.
class Direct {
public:
    explicit Direct(Scene& s) : scene_(s) {
        target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cr_ = cairo_create(target_);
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
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        for (const auto& p : scene_.pictures) {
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
    std::vector<Ref<BitmapData>> texts_;
};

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
            list.compositor().invalidate();
            list.present();
        });
        plain += msOf([&] { direct.frame(); });
    }
    double n = double(state.iterations());
    state.counters["native_ms"] = native / n;
    state.counters["direct_ms"] = plain / n;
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
            auto& node = scene.nodes[1 + (tick * 7 + k * 13) % (PICTURES - 1)];
            node->setY(std::fmod(node->y() + 3, H - 96));
        }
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
    list.present();
    for (auto _ : state) list.present();
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMicrosecond);
