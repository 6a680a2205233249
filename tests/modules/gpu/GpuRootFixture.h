#pragma once
// A GpuRoot of this process (the module's code linked in, not loaded) on a
// real offscreen window, with its callbacks and the "DISPOSE_ATLAS"
// announcements counted, and atlas bitmaps served by a function that logs
// each request (and, apart, each notice that one will come soon).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "modules/gpu/GpuGameRoot.h"
#include "modules/gpu/GpuRoot.h"
#include "platform/ModuleHost.h"
#include "support/GpuStage.h"

namespace test_gpu {

using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using modules::gpu::GpuGameRoot;
using modules::gpu::GpuRoot;

class GpuRootFixture : public ::testing::Test {
protected:
    GpuRootFixture(int width = 200, int height = 200) : window(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(window.ready()) << window.error();
        root = make<GpuRoot>();
        root->set("on_start", Function::of([this](const std::vector<Value>&) {
                      ++starts;
                      return Value();
                  }));
        root->set("on_error", Function::of([this](const std::vector<Value>&) {
                      ++errors;
                      return Value();
                  }));
        on_dispose = Function::of([this](const std::vector<Value>& a) {
            announced.push_back(a.at(1).toText());
            return Value();
        });
        window.stage().addEventListener(GpuRoot::EVENT_DISPOSE_ATLAS, on_dispose);
        getBitmap = Function::of([this](const std::vector<Value>& a) {
            const int i = a.at(0).toInt();
            // (a, true): the layer will ask for it soon.
            if (a.size() > 1 && a[1].toBool()) {
                hinted.push_back(i);
                return Value();
            }
            fetched.push_back(i);
            return pixelsOf(i);
        });
    }
    void TearDown() override {
        window.stage().removeEventListener(GpuRoot::EVENT_DISPOSE_ATLAS, on_dispose);
        if (root) root->remove();
        root = nullptr;
    }

    void start() { root->addToStage(platform::ModuleHost::ofCurrent()); }
    // A sprite below the GPU root, as the application root's container.
    Ref<modules::gpu::framework::Sprite> stageSprite() {
        auto s = root->createSprite();
        root->addInRoot(s);
        return s;
    }
    std::optional<int> uses(int a) const {
        return size_t(a) < root->using_textures.size() ? root->using_textures[a] : std::nullopt;
    }

    support::GpuStage window;
    Ref<GpuRoot> root;
    int starts = 0;
    int errors = 0;
    std::vector<std::string> announced;
    std::vector<int> fetched;
    std::vector<int> hinted;
    // The bitmap the function serves for an atlas index.
    std::function<Ref<platform::BitmapData>(int)> bitmapOf = [](int) { return support::testAtlas(); };
    // What the function serves: the bitmap, or another form of its pixels.
    std::function<Value(int)> pixelsOf = [this](int i) { return Value(bitmapOf(i)); };
    Ref<Function> on_dispose;
    Ref<Function> getBitmap;
};

}  // namespace test_gpu
