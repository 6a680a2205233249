#pragma once
// One scene of nodes drawn on both display back ends and the two pictures
// compared: the native display list composited by cairo (headless), and the
// GPU module loaded from its embedded bytes on SDL's offscreen OpenGL
// renderer. A scene is a builder function over a `SceneKit` (the root and a
// few node makers); it runs once on each back end, with the image store on
// the program's own atlases, and each picture is kept as
// cross_<scene>_<native|gpu>.png in the build folder.
//
// Cairo antialiases edges and OpenGL does not, so a comparison counts
// apart the pixels on an edge (any neighbour differs in either picture)
// and the interior ones, which must agree within a small tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/GpuMovieBytes.h"
#include "config/ImageFiles.h"
#include "core/ImageData.h"
#include "core/Stage.h"
#include "core/display/Clip.h"
#include "core/events/Event.h"
#include "core/display/NativeDisplayBackend.h"
#include "core/display/Sprite.h"
#include "core/gpu/classes/GpuDisplayBackend.h"
#include "platform/ModuleHost.h"
#include "platform/headless/RecordingDisplayList.h"
#include "platform/sdl/DlModuleLoader.h"
#include "platform/sdl/SdlBitmapDecoder.h"
#include "platform/sdl/TtfTextService.h"
#include "support/GpuStage.h"
#include "support/ShotCompare.h"
#include "support/SceneKit.h"

namespace cross_backend {

using core::display::Clip;
using core::display::Sprite;
using core::types::Ref;
using core::types::Value;
using support::Shot;

constexpr int SIZE = 200;
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// What a scene builder gets: the root, and node makers.
using support::SceneKit;
using Build = std::function<void(SceneKit&)>;

// A packed picture of the program's registry: its image index and its
// rectangle on its atlas.
struct Region {
    int index = -1;
    int atlas = 0, x = 0, y = 0, width = 0, height = 0;
    Ref<platform::BitmapData> bitmap;  // the atlas

    // The region's pixel (i, j) drawn over white, straight 0xAARRGGBB.
    uint32_t overWhite(int i, int j) const {
        const uint32_t c = bitmap->getPixel32(x + i, y + j);
        const int a = int(c >> 24);
        uint32_t out = 0xFF000000u;
        for (int s = 0; s < 24; s += 8) {
            const int v = int((c >> s) & 0xFF);
            out |= uint32_t((v * a + 255 * (255 - a) + 127) / 255) << s;
        }
        return out;
    }
};

// The first packed picture between `minSide` and `maxSide` pixels a side
// whose middle half (each way) is wholly opaque (`opaque`), or else one
// with at least a quarter of its pixels part-transparent; `dark`: with no
// pixel of that middle near white (all three channels 160 or more) too.
inline std::optional<Region> findRegion(bool opaque, int minSide, int maxSide, bool dark = false) {
    core::ImageData::init();
    std::optional<Region> found;
    for (int n = 0; n < config::ImageFiles::pictureCount() && !found; ++n) {
        const auto row = config::ImageFiles::params->at(size_t(n)).as<core::types::Array>();
        if (!row) continue;
        Region r{n, row->at(0).toInt(), row->at(1).toInt(), row->at(2).toInt(), row->at(3).toInt(),
                 row->at(4).toInt(), nullptr};
        if (r.width < minSide || r.height < minSide || r.width > maxSide || r.height > maxSide) continue;
        r.bitmap = core::ImageData::getBitmapData(r.atlas);
        if (!r.bitmap) continue;
        int middle = 0, solid = 0, part = 0, light = 0;
        for (int j = 0; j < r.height; ++j)
            for (int i = 0; i < r.width; ++i) {
                const uint32_t c = r.bitmap->getPixel32(r.x + i, r.y + j);
                const int a = int(c >> 24);
                part += a > 0 && a < 255;
                if (i < r.width / 4 || i >= r.width * 3 / 4 || j < r.height / 4 || j >= r.height * 3 / 4) continue;
                ++middle;
                solid += a == 255;
                light += ((c >> 16) & 0xFF) >= 160 && ((c >> 8) & 0xFF) >= 160 && (c & 0xFF) >= 160;
            }
        if (dark && light) continue;
        if (opaque ? solid == middle : part * 4 >= r.width * r.height) found = r;
    }
    core::ImageData::resetStatics();
    return found;
}

using support::compare;
using support::Difference;

// The box [x0, x1) x [y0, y1) of the pixels passing `test`; empty (x1 <= x0)
// when none do.
struct Box {
    int x0 = SIZE, y0 = SIZE, x1 = 0, y1 = 0;
};
template <class F>
Box boxOf(const Shot& s, F test) {
    Box b;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (test(s.at(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

// The native display list, drawn headless, with the image store on the
// program's atlases; SIZE x SIZE unless given.
class NativeRun {
public:
    explicit NativeRun(int width = SIZE, int height = SIZE) : width_(width), height_(height), list_(width, height) {
        list_.enableRendering();
        list_.compositor()->setBackground(WHITE);
        core::ImageData::init();
        kit.root = Clip::create<Clip>();
        kit.root->set_root(kit.root.get());
        backend_.addToStage(Ref<core::display::IDisplayObject>(kit.root->getContainer()));
    }
    ~NativeRun() {
        // Detached first, as the program's teardown does: nodes end their
        // subscriptions (a button listens on the root) and no loop is left.
        kit.root->set_root(nullptr);
        kit.root = nullptr;
        core::ImageData::resetStatics();
    }
    NativeRun(const NativeRun&) = delete;
    NativeRun& operator=(const NativeRun&) = delete;

    Shot shoot() {
        list_.present();
        Shot s{width_, height_, std::vector<uint32_t>(size_t(width_) * size_t(height_))};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) s.pixels[size_t(y) * size_t(width_) + size_t(x)] = list_.pixel(x, y);
        return s;
    }

    SceneKit kit;

private:
    int width_, height_;
    platform::headless::RecordingDisplayList list_;
    platform::sdl::TtfTextService text_;
    platform::DisplayList::Scope list_scope_{&list_};
    platform::TextService::Scope text_scope_{&text_};
    core::display::NativeDisplayBackend backend_;
};

// The GPU module from its embedded bytes, in a fresh code domain, on the
// test's window, with the image store in its GPU form (regions name their
// atlas; the module takes the atlas's bitmap once).
class GpuRun {
public:
    explicit GpuRun(support::GpuStage& window) : window_(window) {
        std::string why;
        gpu_ = loader_.loadNow(config::GpuMovieBytes::data(), platform::ModuleLoader::Domain::Fresh, why);
        if (!gpu_) {
            error = "the GPU module did not load: " + why;
            return;
        }
        call("addToStage", {platform::ModuleHost::ofCurrent()});
        core::Stage::usingGpu = true;
        core::Stage::gpu = gpu_;
        core::ImageData::init();
        backend_ = std::make_unique<core::gpu::classes::GpuDisplayBackend>(gpu_);
        old_backend_ = core::display::IDisplayBackend::install(backend_.get());
        kit.root = Clip::create<Clip>();
        kit.root->set_root(kit.root.get());
        call("addInRoot", {static_cast<core::gpu::classes::GpuSprite*>(kit.root->getContainer())->item});
    }
    ~GpuRun() {
        if (kit.root) kit.root->set_root(nullptr);
        kit.root = nullptr;
        if (backend_) core::display::IDisplayBackend::install(old_backend_);
        if (gpu_) call("remove", {});
        core::ImageData::resetStatics();
        core::Stage::usingGpu = false;
        core::Stage::gpu = nullptr;
    }
    GpuRun(const GpuRun&) = delete;
    GpuRun& operator=(const GpuRun&) = delete;

    bool ready() const { return error.empty(); }
    Shot shoot() { return window_.shoot(); }

    SceneKit kit;
    std::string error;

private:
    Value call(const char* op, std::vector<Value> args) { return gpu_->get(op).asFunction()->call(args); }

    support::GpuStage& window_;
    platform::sdl::DlModuleLoader loader_;
    Ref<core::types::Object> gpu_;
    std::unique_ptr<core::gpu::classes::GpuDisplayBackend> backend_;
    core::display::IDisplayBackend* old_backend_ = nullptr;
};

// One scene of the game built by `build` on a fresh root on each back end,
// with each pass's tick listeners dropped after it; both pictures saved as
// <name>_native.png and <name>_gpu.png, compared within 8 levels, and the
// figures printed. `ok` is false (with a failure added) when the GPU half
// could not start.
struct BothShots {
    Shot native, gpu;
    Difference d;
    bool ok = false;
};

inline BothShots shootOnBoth(support::GpuStage& window, int width, int height, const std::string& name,
                             const std::function<void(const Ref<Clip>&)>& build) {
    BothShots r;
    {
        NativeRun run(width, height);
        build(run.kit.root);
        r.native = run.shoot();
        core::events::Event::event_dispatcher()->clear();
    }
    {
        GpuRun run(window);
        if (!run.ready()) {
            ADD_FAILURE() << run.error;
            return r;
        }
        build(run.kit.root);
        r.gpu = run.shoot();
        core::events::Event::event_dispatcher()->clear();
    }
    r.native.save(name + "_native.png");
    r.gpu.save(name + "_gpu.png");
    r.d = compare(r.native, r.gpu, 8);
    std::printf("[ figures  ] %s: %d edge, %d interior pixels differ of %d\n", name.c_str(), r.d.edge, r.d.interior,
                width * height);
    r.ok = true;
    return r;
}

// The fixture: a window for the GPU half (the test is skipped without an
// accelerated renderer), and `draw`, which runs a builder on both back
// ends and keeps the two pictures.
class CrossBackend : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window.ready()) GTEST_SKIP() << "no OpenGL renderer for the GPU back end: " << window.error();
    }

    struct Pair {
        Shot native, gpu;
        Difference diff;
    };
    // Builds the scene on each back end; `after`, when given, runs on the
    // built scene's kit on each and may note what it measures.
    Pair draw(const std::string& scene, const Build& build) {
        Pair p;
        {
            NativeRun run;
            build(run.kit);
            p.native = run.shoot();
        }
        {
            GpuRun run(window);
            EXPECT_TRUE(run.ready()) << run.error;
            if (!run.ready()) return p;
            build(run.kit);
            p.gpu = run.shoot();
        }
        p.native.save("cross_" + scene + "_native.png");
        p.gpu.save("cross_" + scene + "_gpu.png");
        EXPECT_EQ(p.gpu.width, SIZE);
        p.diff = compare(p.native, p.gpu);
        std::printf("[ figures  ] %s: %d edge, %d interior pixels differ\n", scene.c_str(), p.diff.edge,
                    p.diff.interior);
        RecordProperty(scene + "_edge", p.diff.edge);
        RecordProperty(scene + "_interior", p.diff.interior);
        return p;
    }
    // Both pictures agree: no interior pixel differs, at most `edges` on edges.
    static void expectAgree(const Pair& p, int edges) {
        EXPECT_EQ(p.diff.interior, 0);
        EXPECT_LE(p.diff.edge, edges);
    }
    // The pixel is as wanted on both pictures.
    static void expectBoth(const Pair& p, int x, int y, uint32_t want, int tolerance = 0) {
        EXPECT_TRUE(support::near(p.native.at(x, y), want, tolerance))
            << "native at " << x << ", " << y << ": " << std::hex << p.native.at(x, y) << " for " << want << std::dec;
        EXPECT_TRUE(support::near(p.gpu.at(x, y), want, tolerance))
            << "gpu at " << x << ", " << y << ": " << std::hex << p.gpu.at(x, y) << " for " << want << std::dec;
    }

    // The atlases' pictures are decoded as the program decodes them.
    platform::sdl::SdlBitmapDecoder decoder_;
    platform::BitmapDecoder::Scope decoder_scope_{&decoder_};
    support::GpuStage window{SIZE, SIZE};
};

}  // namespace cross_backend
