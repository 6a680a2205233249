// One frame of a scene of 500 packed pictures and 20 text fields at
// 640 x 1136, made of nodes (Sprite, TextField) mirrored through the native
// back end onto the cairo display list, against the same pictures and text
// pictures drawn straight with cairo in the same run. The counters give
// both times per frame and their ratio.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "config/ImageFiles.h"
#include "config/Options.h"
#include "core/ImageData.h"
#include "core/Stage.h"
#include "core/display/NativeDisplayBackend.h"
#include "core/display/NativeDisplayObject.h"
#include "core/display/Sprite.h"
#include "core/display/TextField.h"
#include "core/display/clip/Graphics.h"
#include "platform/sdl/CairoDisplayList.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "platform/sdl/TtfTextService.h"

using core::ImageData;
using core::display::Clip;
using core::display::NativeDisplayObject;
using core::display::Sprite;
using core::display::TextField;
using core::types::Ref;

namespace {

constexpr int W = config::Options::WINDOW_WIDTH, H = config::Options::WINDOW_HEIGHT;
constexpr int PICTURES = 500, TEXTS = 20;

// The scene as the game builds it: a root node on the window, the intro
// backdrop, then pieces, portraits and buttons of the packed art scattered
// over it, then the labels.
struct Scene {
    Scene() : list(nullptr, W, H) {
        platform::TextService::install(&text);
        platform::BitmapDecoder::install(&decoder);
        platform::DisplayList::install(&list);
        // The image store's records of the native display list (each
        // picture its own region), not the GPU layer's.
        core::Stage::usingGpu = false;
        ImageData::init();
        root = Clip::create<Clip>();
        root->set_root(root.get());
        backend.addToStage(Ref<core::display::IDisplayObject>(root->getContainer()));

        // Every region of the packed sheets no larger than 200 x 200.
        std::vector<int> small;
        const auto& rows = config::ImageFiles::params->items;
        for (size_t i = 0; i < rows.size(); ++i) {
            auto r = rows[i].as<core::types::Array>();
            if (r->at(0).toInt() >= 4 && r->at(3).toInt() <= 200 && r->at(4).toInt() <= 200) small.push_back(int(i));
        }
        std::mt19937 rng(7);
        add(0, 0, 0);
        for (int i = 1; i < PICTURES; ++i) {
            const int index = small[rng() % small.size()];
            add(index, double(rng() % (W - 100)), double(rng() % (H - 100)));
        }
        for (int i = 0; i < TEXTS; ++i) {
            auto t = Clip::create<TextField>(300, 40, "Score " + std::to_string(1000 + i * 37), 24 + i % 3 * 4,
                                             i % 2 ? "16711680" : "16777215", i % 3 == 0   ? "left"
                                                                              : i % 3 == 1 ? "center"
                                                                                           : "right",
                                             i % 2 ? "Times New Roman" : "HelveticaNeue", false, false, 0);
            t->set_x(20 + i % 2 * 300);
            t->set_y(40 + i * 52);
            root->addChild(t);
            labels.push_back(t);
        }
    }
    ~Scene() {
        pictures.clear();
        labels.clear();
        root = nullptr;
        ImageData::resetStatics();
        platform::DisplayList::install(nullptr);
        platform::BitmapDecoder::install(nullptr);
        platform::TextService::install(nullptr);
    }
    void add(int index, double x, double y) {
        auto s = Clip::create<Sprite>(index);
        s->set_x(x);
        s->set_y(y);
        root->addChild(s);
        pictures.push_back(s);
    }

    platform::sdl::TtfTextService text;
    platform::sdl::SdlBitmapDecoder decoder;
    platform::sdl::CairoDisplayList list;
    core::display::NativeDisplayBackend backend;
    Ref<Clip> root;
    std::vector<Ref<Sprite>> pictures;
    std::vector<Ref<TextField>> labels;
};

// The same pictures (the region bitmaps the store made) and text pictures
// drawn straight with cairo at the nodes' places.
class Direct {
public:
    explicit Direct(Scene& s) : scene_(s) {
        target_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cr_ = cairo_create(target_);
        for (const auto& p : scene_.pictures) sources_.push_back(surfaceOf(*p->get_graphics()->image->get_image()));
        for (const auto& t : scene_.labels) {
            auto& field = *nativeOf(t).textField();
            texts_.push_back(scene_.text.render(field.layout(), field.format(), field.width(), field.height(), 1));
            textSurfaces_.push_back(surfaceOf(*texts_.back()));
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
        for (size_t i = 0; i < sources_.size(); ++i) draw(sources_[i], *scene_.pictures[i]);
        for (size_t i = 0; i < textSurfaces_.size(); ++i) draw(textSurfaces_[i], *scene_.labels[i]);
        cairo_surface_flush(target_);
    }

private:
    static NativeDisplayObject& nativeOf(const Ref<TextField>& t) {
        return *dynamic_cast<NativeDisplayObject*>(t->getContainer());
    }
    static cairo_surface_t* surfaceOf(platform::BitmapData& b) {
        return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels()), CAIRO_FORMAT_ARGB32,
                                                   b.width(), b.height(), b.stride());
    }
    void draw(cairo_surface_t* s, const Clip& node) {
        cairo_set_source_surface(cr_, s, node.get_x(), node.get_y());
        cairo_rectangle(cr_, node.get_x(), node.get_y(), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_fill(cr_);
    }

    Scene& scene_;
    cairo_surface_t* target_;
    cairo_t* cr_;
    std::vector<cairo_surface_t*> sources_, textSurfaces_;
    std::vector<Ref<platform::BitmapData>> texts_;
};

double msOf(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `engineFrame` and the direct drawing alternately in each iteration;
// the counters give both times per frame and their ratio.
void compare(benchmark::State& state, const std::function<void(Scene&)>& engineFrame) {
    Scene scene;
    scene.list.present();  // region copies, text pictures and caches made once
    Direct direct(scene);
    direct.frame();
    double native = 0, plain = 0;
    for (auto _ : state) {
        native += msOf([&] { engineFrame(scene); });
        plain += msOf([&] { direct.frame(); });
    }
    const double n = double(state.iterations());
    state.counters["native_ms"] = native / n;
    state.counters["direct_ms"] = plain / n;
    state.counters["ratio"] = native / plain;
}

// Every picture moves by a pixel (each node's setters write through to the
// display list), then the frame is presented: nearly the whole window is
// drawn again. The direct side draws everything.
void BM_EngineFrameAgainstDirectCairo(benchmark::State& state) {
    int tick = 0;
    compare(state, [&tick](Scene& scene) {
        const double step = ++tick % 2 ? 1 : -1;
        for (size_t i = 1; i < scene.pictures.size(); ++i) {
            auto& p = scene.pictures[i];
            p->set_x(p->get_x() + step);
            p->set_y(p->get_y() + step);
        }
        scene.list.present();
    });
}
BENCHMARK(BM_EngineFrameAgainstDirectCairo)->Unit(benchmark::kMillisecond)->MinTime(2);

// A whole frame of the still scene, drawn again from scratch.
void BM_WholeFrameAgainstDirectCairo(benchmark::State& state) {
    compare(state, [](Scene& scene) {
        scene.list.compositor().invalidate();
        scene.list.present();
    });
}
BENCHMARK(BM_WholeFrameAgainstDirectCairo)->Unit(benchmark::kMillisecond)->MinTime(2);

// The engine's share of the busy frame: the 998 setter calls and their
// writes into the display list, without drawing.
void BM_SettersOnly(benchmark::State& state) {
    Scene scene;
    scene.list.present();
    int tick = 0;
    for (auto _ : state) {
        const double step = ++tick % 2 ? 1 : -1;
        for (size_t i = 1; i < scene.pictures.size(); ++i) {
            auto& p = scene.pictures[i];
            p->set_x(p->get_x() + step);
            p->set_y(p->get_y() + step);
        }
    }
}
BENCHMARK(BM_SettersOnly)->Unit(benchmark::kMicrosecond);

// The usual frame: a few pieces move and one label changes.
void BM_FewChanges(benchmark::State& state) {
    Scene scene;
    scene.list.present();
    int tick = 0;
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) {
            auto& p = scene.pictures[1 + (tick * 7 + k * 13) % (PICTURES - 1)];
            p->set_y(p->get_y() > H - 120 ? 0 : p->get_y() + 3);
        }
        scene.labels[tick % TEXTS]->set_text("Score " + std::to_string(tick));
        ++tick;
        scene.list.present();
    }
}
BENCHMARK(BM_FewChanges)->Unit(benchmark::kMillisecond);

}  // namespace
