#pragma once
// Scenes of nodes on the native display list, drawn headless: the recording
// display list with its cairo compositor, the desktop text service, the
// native back end, and the image store on a small atlas made in code.
//
// The atlas (128 x 128) and its image indices:
//   RED 0    opaque red 16 x 16          BLUE 1   half-transparent blue 16 x 16
//   GREEN 2  opaque green bar 40 x 10    YELLOW 3 opaque yellow 40 x 40
//   BLACK 4  opaque black 84 x 40        WHOLE 5  the whole atlas

#include <gtest/gtest.h>

#include <string>

#include "core/ImageData.h"
#include "core/display/Clip.h"
#include "core/display/NativeDisplayBackend.h"
#include "core/display/NativeDisplayObject.h"
#include "core/display/Sprite.h"
#include "platform/headless/RecordingDisplayList.h"
#include "platform/sdl/TtfTextService.h"
#include "support/PixelCheck.h"
#include "support/SceneKit.h"
#include "support/TestImageFiles.h"

namespace native_scene {

using core::display::Clip;
using core::display::NativeDisplayObject;
using core::display::Sprite;
using core::types::make;
using core::types::Ref;

enum Image { RED, BLUE, GREEN, YELLOW, BLACK, WHOLE };

inline Ref<platform::BitmapData> paintAtlas(int w, int h) {
    auto a = make<platform::BitmapData>(w, h);
    a->fillRect(0, 0, 16, 16, 0xFFFF0000u);
    a->fillRect(20, 0, 16, 16, 0x800000FFu);
    a->fillRect(40, 0, 40, 10, 0xFF00FF00u);
    a->fillRect(0, 20, 40, 40, 0xFFFFFF00u);
    a->fillRect(44, 20, 84, 40, 0xFF000000u);
    return a;
}

class NativeScene : public ::testing::Test, protected support::SceneKit {
protected:
    explicit NativeScene(int width = 200, int height = 200) : list(width, height) {
        list.enableRendering();
        list.compositor()->setBackground(0xFFFFFFFFu);
        core::ImageData::init();
        root = Clip::create<Clip>();
        root->set_root(root.get());
        backend.addToStage(Ref<core::display::IDisplayObject>(root->getContainer()));
    }
    ~NativeScene() override {
        root = nullptr;
        core::ImageData::resetStatics();
    }

    // The node's objects on the display list.
    static NativeDisplayObject& native(Clip& node) {
        return *dynamic_cast<NativeDisplayObject*>(node.getContainer());
    }
    // Presents and keeps the picture under the test's name.
    void shot() {
        list.present();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        list.writePng(std::string("scene_") + info->name() + ".png");
    }
    uint32_t at(int x, int y) const { return list.pixel(x, y); }
    template <class F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        return support::countPixels([this](int x, int y) { return at(x, y); }, x0, y0, x1, y1, f);
    }

    platform::headless::RecordingDisplayList list;
    platform::sdl::TtfTextService text;
    platform::DisplayList::Scope list_scope{&list};
    platform::TextService::Scope text_scope{&text};
    core::display::NativeDisplayBackend backend;
    support::TestImageFiles files{{{&paintAtlas, 128, 128}},
                                  {{0, 0, 0, 16, 16},
                                   {0, 20, 0, 16, 16},
                                   {0, 40, 0, 40, 10},
                                   {0, 0, 20, 40, 40},
                                   {0, 44, 20, 84, 40},
                                   {0, 0, 0, 128, 128}}};
};

}  // namespace native_scene
