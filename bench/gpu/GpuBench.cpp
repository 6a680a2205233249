// The display benchmark's scene (500 atlas pictures and 20 labels at
// 640 x 1136) on a real OpenGL renderer (SDL's offscreen driver), drawn
// through the GPU back end (nodes, adapters, the GPU root and its
// framework) against the same quads drawn straight with SDL_Renderer, in
// the same run. Each frame ends with a one-pixel read, so that both wait
// for the device to finish.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/DisplayBenchScene.h"
#include "core/display/Clip.h"
#include "core/display/Sprite.h"
#include "core/display/TextField.h"
#include "core/ImageData.h"
#include "core/display/clip/IImageSource.h"
#include "core/gpu/classes/GpuDisplayBackend.h"
#include "core/types/Array.h"
#include "core/types/Numbers.h"
#include "modules/gpu/GpuRoot.h"
#include "modules/gpu/framework/BlendModes.h"
#include "platform/ModuleHost.h"
#include "platform/WindowRenderer.h"
#include "platform/sdl/SdlStage.h"
#include "platform/sdl/TtfTextService.h"

using core::display::Clip;
using core::display::IDisplayBackend;
using core::display::clip::ClipCache;
using core::display::clip::IImageSource;
using core::types::make;
using core::types::Ref;
using namespace bench_scene;

namespace {

const char* const ALIGNS[] = {"left", "center", "right"};

// The window, the services, and the GPU root started on it.
struct GpuWindow {
    GpuWindow() : stage("gpu bench", W, H) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        stage.setOpenSize(W, H);
        std::string error;
        if (!stage.open(error)) std::abort();
        stage_scope.emplace(&stage);
        window_scope.emplace(&stage);
        text_scope.emplace(&text);
        root = make<modules::gpu::GpuRoot>();
        root->addToStage(platform::ModuleHost::ofCurrent());
        if (!root->_gpu) std::abort();
        SDL_SetRenderDrawColor(stage.renderer(), 0, 0, 0, 255);
    }
    ~GpuWindow() {
        root->remove();
        text_scope.reset();
        window_scope.reset();
        stage_scope.reset();
    }
    // Waits for the device by reading one pixel back.
    void finish() {
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(stage.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }

    platform::sdl::SdlStage stage;
    platform::sdl::TtfTextService text;
    // The services in force while the window stands.
    std::optional<platform::Stage::Scope> stage_scope;
    std::optional<platform::WindowRenderer::Scope> window_scope;
    std::optional<platform::TextService::Scope> text_scope;
    Ref<modules::gpu::GpuRoot> root;
};

// The scene as nodes on the GPU back end: one node per picture (its
// container, inner sprite and image), one text node per label.
struct NodeScene : DisplayScene, IImageSource {
    explicit NodeScene(GpuWindow& w) : backend(w.root) {
        IImageSource::install(this);
        IDisplayBackend::install(&backend);
        scene = Clip::create<Clip>();
        scene->set_root(scene.get());
        w.root->get("addInRoot").asFunction()->call(
            {static_cast<core::gpu::classes::GpuSprite*>(scene->getContainer())->item});
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = pictures[i];
            regions[int(i)] = make<ClipCache>(p.atlas ? pieces : backdrop, p.atlas, p.sx, p.sy, p.sw, p.sh);
            auto node = Clip::create<core::display::Sprite>(int(i));
            node->set_x(p.x);
            node->set_y(p.y);
            scene->addChild(node);
            nodes.push_back(node);
        }
        for (int i = 0; i < TEXTS; ++i) {
            const platform::TextFormat& f = formats[i];
            auto t = Clip::create<core::display::TextField>(300, 40, labels[i], int(f.size),
                                                            core::types::Numbers::toText(f.color),
                                                            ALIGNS[int(f.align)], f.font, false, false, 0);
            t->set_x(labelX(i));
            t->set_y(labelY(i));
            scene->addChild(t);
        }
    }
    ~NodeScene() override {
        scene = nullptr;
        nodes.clear();
        IDisplayBackend::install(nullptr);
        IImageSource::install(nullptr);
    }
    Ref<ClipCache> getImageByIndex(int index) override {
        auto it = regions.find(index);
        return it == regions.end() ? nullptr : it->second;
    }
    // The pictures come only as regions of the two sheets.
    Ref<platform::BitmapData> getBitmapData(int) override { return nullptr; }

    core::gpu::classes::GpuDisplayBackend backend;
    std::map<int, Ref<ClipCache>> regions;
    Ref<Clip> scene;
    std::vector<Ref<Clip>> nodes;
};

// The same quads straight through SDL_Renderer: the two atlases and the 20
// label pictures as textures, one SDL_RenderGeometry per run of one
// texture, as many runs as the GPU back end makes.
class Direct {
public:
    Direct(SDL_Renderer* r, const NodeScene& s) : r_(r), scene_(s) {
        atlases_[0] = upload(*s.backdrop);
        atlases_[1] = upload(*s.pieces);
        for (int i = 0; i < TEXTS; ++i) {
            auto& service = *platform::TextService::current();
            auto layout = service.layout(s.labels[i], s.formats[i], 300);
            auto img = service.render(layout, s.formats[i], 300, 40, 1);
            texts_.push_back({upload(*img), img->width(), img->height()});
        }
    }
    ~Direct() {
        for (auto* t : atlases_) SDL_DestroyTexture(t);
        for (auto& t : texts_) SDL_DestroyTexture(t.texture);
    }
    // `shift` moves every piece by that much to the right.
    void frame(double shift = 0) {
        SDL_RenderClear(r_);
        int texW[2] = {W, 1024}, texH[2] = {H, 1024};
        int run = -1;
        for (const Picture& p : scene_.pictures) {
            if (p.atlas != run) send(run >= 0 ? atlases_[run] : nullptr);
            run = p.atlas;
            quad(p.x + (p.atlas ? shift : 0), p.y, p.sw, p.sh, p.sx, p.sy, texW[p.atlas], texH[p.atlas]);
        }
        send(atlases_[run]);
        for (int i = 0; i < TEXTS; ++i) {
            quad(DisplayScene::labelX(i), DisplayScene::labelY(i), texts_[i].w, texts_[i].h, 0, 0, texts_[i].w,
                 texts_[i].h);
            send(texts_[i].texture);
        }
    }
    int drawCalls() const { return calls_; }
    void resetCalls() { calls_ = 0; }

private:
    struct Text {
        SDL_Texture* texture;
        int w, h;
    };
    SDL_Texture* upload(const platform::BitmapData& b) {
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width(), b.height());
        SDL_UpdateTexture(t, nullptr, b.pixels(), b.stride());
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, modules::gpu::framework::BlendModes::toSdl(platform::BlendMode::Normal));
        return t;
    }
    void quad(double x, double y, double w, double h, double sx, double sy, int tw, int th) {
        const int base = int(vertices_.size());
        const SDL_Color c{255, 255, 255, 255};
        const float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + w) / tw), v1 = float((sy + h) / th);
        vertices_.push_back({{float(x), float(y)}, c, {u0, v0}});
        vertices_.push_back({{float(x + w), float(y)}, c, {u1, v0}});
        vertices_.push_back({{float(x + w), float(y + h)}, c, {u1, v1}});
        vertices_.push_back({{float(x), float(y + h)}, c, {u0, v1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    void send(SDL_Texture* t) {
        if (indices_.empty()) return;
        SDL_RenderGeometry(r_, t, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
        ++calls_;
        vertices_.clear();
        indices_.clear();
    }

    SDL_Renderer* r_;
    const NodeScene& scene_;
    SDL_Texture* atlases_[2] = {nullptr, nullptr};
    std::vector<Text> texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int calls_ = 0;
};

// The time of whole frames, and of their part before the wait for the
// device.
struct Timing {
    double total = 0, submit = 0;
    template <class Draw>
    void frame(GpuWindow& window, Draw draw) {
        total += msOf([&] {
            submit += msOf(draw);
            window.finish();
        });
    }
};

// The window, the scene on the GPU back end and its straight twin.
struct Bench {
    GpuWindow window;
    NodeScene scene{window};
    Direct direct{window.stage.renderer(), scene};
    modules::gpu::framework::Framework& gpu = *window.root->_gpu;
    SDL_Renderer* renderer = window.stage.renderer();

    void gpuFrame() {
        SDL_RenderClear(renderer);
        gpu.render();
    }
};

void report(benchmark::State& state, const Timing& gpu, const Timing& direct) {
    const double n = double(state.iterations());
    state.counters["gpu_ms"] = gpu.total / n;
    state.counters["direct_ms"] = direct.total / n;
    state.counters["ratio"] = gpu.total / direct.total;
    state.counters["gpu_submit_ms"] = gpu.submit / n;
    state.counters["direct_submit_ms"] = direct.submit / n;
    // The CPU work of a frame (what a real device hides less than the
    // software one here): the GPU back end's, node writes included, over
    // the straight one's.
    state.counters["submit_ratio"] = gpu.submit / direct.submit;
}

}  // namespace

// A whole frame of the still scene through the GPU back end against the
// same quads drawn straight, alternately in each iteration.
static void BM_GpuFrameAgainstDirectSdl(benchmark::State& state) {
    Bench b;
    // Text pictures made, caches warm.
    b.gpuFrame();
    b.direct.frame();
    b.window.finish();
    Timing through, straight;
    b.direct.resetCalls();
    for (auto _ : state) {
        through.frame(b.window, [&] { b.gpuFrame(); });
        straight.frame(b.window, [&] { b.direct.frame(); });
    }
    report(state, through, straight);
    state.counters["draw_calls"] = b.gpu.drawCalls();
    state.counters["direct_calls"] = b.direct.drawCalls() / double(state.iterations());
    state.counters["quads"] = b.gpu.quads();
}
BENCHMARK(BM_GpuFrameAgainstDirectSdl)->Unit(benchmark::kMillisecond)->MinTime(2);

// Every piece moves each frame: 499 node writes through the adapters and the
// bridge, then the frame, against the moved quads drawn straight.
static void BM_GpuMovingFrameAgainstDirectSdl(benchmark::State& state) {
    Bench b;
    Timing through, straight;
    double shift = 0, writes = 0;
    for (auto _ : state) {
        shift = shift > 20 ? 0 : shift + 1;
        through.frame(b.window, [&] {
            writes += msOf([&] {
                for (size_t i = 1; i < b.scene.nodes.size(); ++i)
                    b.scene.nodes[i]->set_x(b.scene.pictures[i].x + shift);
            });
            b.gpuFrame();
        });
        straight.frame(b.window, [&] { b.direct.frame(shift); });
    }
    report(state, through, straight);
    state.counters["draw_calls"] = b.gpu.drawCalls();
    // The node writes' part of the submit, and the frame's own part (what
    // the layer does from the writes on) over the straight frame.
    state.counters["writes_ms"] = writes / double(state.iterations());
    state.counters["frame_ratio"] = (through.submit - writes) / straight.submit;
}
BENCHMARK(BM_GpuMovingFrameAgainstDirectSdl)->Unit(benchmark::kMillisecond)->MinTime(2);

namespace {

// Atlases 4 to 4 + n - 1 (1024 x 1024 each) of the program's art, made by
// a load through the image store's atlas function, one picture of each on
// a sprite of the stage while a frame is timed.
struct AtlasScreen {
    explicit AtlasScreen(int n) {
        core::ImageData::init();
        std::vector<core::types::Value> list;
        for (int a = 4; a < 4 + n; ++a) list.emplace_back(a);
        auto done = core::types::Function::of([](const std::vector<core::types::Value>&) { return core::types::Value(); });
        w.root->get("loadTextures").asFunction()->call(
            {make<core::types::Array>(std::move(list)), 0, core::ImageData::atlasFunction(), done});
        while (w.root->on_load_progress) w.stage.runFrames(1);
        box = w.root->createSprite();
        w.root->addInRoot(box);
        for (int a = 4; a < 4 + n; ++a) {
            auto image = w.root->createImage(1000 + a, a, nullptr, 0, 0, 256, 256);
            image->setX(60 * (a - 4));
            images.push_back(image);
        }
    }
    ~AtlasScreen() { core::ImageData::resetStatics(); }
    void show() {
        for (auto& i : images) box->addChild(i);
    }
    void hide() {
        for (auto& i : images) box->removeChild(i);
    }
    // One frame as the window draws it, waited for.
    double frameMs() {
        return msOf([&] {
            w.stage.drawHook()(w.stage.renderer());
            w.finish();
        });
    }
    GpuWindow w;
    Ref<modules::gpu::framework::Sprite> box;
    std::vector<Ref<modules::gpu::framework::Image>> images;
};

}  // namespace

// The first frame of a screen whose n atlases hold no texture (released, or
// never shown): as their pictures join the stage the image store starts
// unpacking them, and the layer makes their textures before the frame is
// drawn. Against the same first frame with the textures there, alternately.
static void BM_FirstFrameOfReleasedAtlases(benchmark::State& state) {
    const int n = int(state.range(0));
    AtlasScreen s(n);
    double released = 0, resident = 0;
    for (auto _ : state) {
        s.hide();
        for (auto& a : s.w.root->textures_atlas)
            if (a) a->texture()->evict();
        s.w.root->_gpu->device()->settle();
        s.show();
        released += s.frameMs();
        s.hide();
        s.show();
        resident += s.frameMs();
    }
    const double k = double(state.iterations());
    state.counters["released_ms"] = released / k;
    state.counters["resident_ms"] = resident / k;
    state.counters["extra_ms_per_atlas"] = (released - resident) / k / n;
}
BENCHMARK(BM_FirstFrameOfReleasedAtlases)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2);
