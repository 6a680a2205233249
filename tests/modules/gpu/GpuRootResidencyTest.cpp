// Atlases hold their textures only while images on the stage use them: a
// released atlas is made again before the frame that shows an image of it,
// and one unused for the release time goes back to released. Random
// sequences of images joining and leaving the stage, changing pictures,
// moving between containers on and off the stage, idle stretches, loads and
// device resets are checked against the picture computed from scratch. The
// odd atlases come as the image store gives packed pictures, band by band.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "modules/gpu/GpuRootFixture.h"
#include "platform/PackedPixels.h"

namespace test_gpu {
namespace {

using core::types::Array;
using modules::gpu::framework::Image;
using modules::gpu::framework::Sprite;

constexpr int ATLASES = 5;
constexpr int REGIONS = 4;  // 16 x 16 squares side by side
constexpr int SLOTS = 16;   // a 4 x 4 grid of 40-pixel cells
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// The opaque colour of region r of atlas a: every picture differs.
uint32_t colourOf(int a, int r) {
    static const std::array<uint32_t, ATLASES * REGIONS> table = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0xFF800000,
        0xFF008000, 0xFF000080, 0xFF808000, 0xFF800080, 0xFF008080, 0xFF404040, 0xFFC04000,
        0xFF00C040, 0xFF4000C0, 0xFFC0C000, 0xFF00C0C0, 0xFFC000C0, 0xFF000000};
    return table[size_t(a * REGIONS + r)];
}

Ref<platform::BitmapData> atlasBitmap(int a) {
    auto b = make<platform::BitmapData>(64, 16);
    for (int r = 0; r < REGIONS; ++r) b->fillRect(r * 16, 0, 16, 16, colourOf(a, r));
    return b;
}

// The pixels the store gives for atlas a: odd atlases as their packed
// picture read band by band (the bytes packed once, kept for the run).
Value atlasPixels(int a) {
    if (a % 2 == 0) return Value(atlasBitmap(a));
    static std::array<std::vector<unsigned char>, ATLASES> packed;
    auto& bytes = packed[size_t(a)];
    if (bytes.empty()) {
        Ref<platform::BitmapData> b = atlasBitmap(a);
        bytes = platform::PackedPixels::pack(b->pixels(), b->width(), b->height());
    }
    return Value(platform::PackedPixels::Bands::of(bytes, 2));
}

class GpuRootResidencyTest : public GpuRootFixture {
protected:
    void SetUp() override {
        GpuRootFixture::SetUp();
        start();
        root->setReleaseSeconds(0.1);  // 6 display frames
        bitmapOf = atlasBitmap;
        pixelsOf = atlasPixels;
    }
    void load(const std::vector<int>& list) {
        auto items = make<Array>(std::vector<Value>(list.begin(), list.end()));
        root->get("loadTextures").asFunction()->call({items, 0, getBitmap, Function::of([](const std::vector<Value>&) {
                                                          return Value();
                                                      })});
        while (root->on_load_progress) window.frames(1);
    }
    // An image of region r of atlas a, made as the engine makes it: the
    // atlas's pixels are handed over only while the atlas does not exist.
    Ref<Image> picture(int a, int r) {
        using Pixels = modules::gpu::framework::Texture::Pixels;
        Pixels pixels;
        if (!root->isAtlas(a)) {
            const Value v = atlasPixels(a);
            if (auto bitmap = v.as<platform::BitmapData>())
                pixels = Pixels(bitmap);
            else
                pixels = Pixels(v.as<platform::PackedPixels::Bands>());
        }
        return root->createImage(a * REGIONS + r, a, pixels, r * 16, 0, 16, 16);
    }
    bool onStage(const Ref<Sprite>& s) const {
        for (const Sprite* p = s.get(); p; p = p->parent())
            if (p == GpuGameRoot::game_root.get()) return true;
        return false;
    }
    int uses(int a) const { return GpuRootFixture::uses(a).value_or(0); }
};

void takeOff(const Ref<Image>& image) {
    if (Sprite* p = image ? image->parent() : nullptr) p->removeChild(image);
}

TEST_F(GpuRootResidencyTest, ALoadMakesUnusedAtlasesWithoutTexturesAndTheStageMakesThem) {
    load({0, 1, 2});
    for (int a = 0; a < 3; ++a) {
        EXPECT_TRUE(root->isAtlas(a)) << a;
        EXPECT_FALSE(root->isResident(a)) << a;
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"2", "1", "0"}));
    announced.clear();
    fetched.clear();
    auto image = picture(1, 2);
    image->setX(12);
    image->setY(12);
    stageSprite()->addChild(image);
    EXPECT_EQ(hinted, std::vector<int>{1});  // the unpacking starts as it joins
    EXPECT_TRUE(fetched.empty());
    const support::Shot shot = window.shoot();
    EXPECT_EQ(fetched, std::vector<int>{1});
    EXPECT_EQ(announced, std::vector<std::string>{"1"});
    EXPECT_TRUE(root->isResident(1));
    EXPECT_FALSE(root->isResident(0));
    EXPECT_TRUE(support::near(shot.at(20, 20), colourOf(1, 2), 1));
    // Off the stage for the release time: released, and announced no more.
    takeOff(image);
    window.frames(8);
    EXPECT_FALSE(root->isResident(1));
    EXPECT_TRUE(root->isAtlas(1));
    EXPECT_EQ(announced.size(), 1u);
    // Back within the release time: kept, nothing fetched.
    stageSprite()->addChild(image);
    window.frames(1);
    takeOff(image);
    window.frames(3);
    fetched.clear();
    stageSprite()->addChild(image);
    window.frames(1);
    EXPECT_TRUE(fetched.empty());
    EXPECT_TRUE(root->isResident(1));
}

// A still screen stays still while atlases off it are released: releasing
// presents nothing.
TEST_F(GpuRootResidencyTest, ReleasingChangesNothingOnTheScreen) {
    auto kept = picture(0, 0);
    auto gone = picture(1, 0);
    load({0, 1});  // both exist and hold textures already
    auto s = stageSprite();
    s->addChild(kept);
    s->addChild(gone);
    window.frames(2);
    s->removeChild(gone);
    window.frames(1);
    ASSERT_TRUE(root->isResident(1));
    EXPECT_FALSE(root->_gpu->changed());
    window.frames(8);
    EXPECT_FALSE(root->isResident(1));
    EXPECT_TRUE(root->isResident(0));
    EXPECT_FALSE(root->_gpu->changed());
}

TEST_F(GpuRootResidencyTest, RandomSequencesShowWhatAFreshComputationShows) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
        if (pick(2)) load({0, 1, 2, 3, 4});
        // Two containers on the stage and one off it, which comes and goes.
        std::array<Ref<Sprite>, 3> box = {stageSprite(), stageSprite(), root->createSprite()};
        struct Slot {
            Ref<Image> image;
            int a = 0, r = 0, box = 0;
        };
        std::array<Slot, SLOTS> slots;
        auto place = [&](int i, int a, int r, int b) {
            Slot& s = slots[size_t(i)];
            takeOff(s.image);
            s.image = picture(a, r);
            s.image->setX(40 * (i % 4) + 12);
            s.image->setY(40 * (i / 4) + 12);
            s.a = a;
            s.r = r;
            s.box = b;
            box[size_t(b)]->addChild(s.image);
        };
        for (int step = 0; step < 12; ++step) {
            fetched.clear();
            announced.clear();
            const int i = pick(SLOTS);
            int idle = 0;
            Slot& s = slots[size_t(i)];
            switch (pick(8)) {
                case 0:
                case 1:  // a picture joins, or one changes its picture
                    place(i, pick(ATLASES), pick(REGIONS), pick(3));
                    break;
                case 2:  // one leaves
                    takeOff(s.image);
                    s.image = nullptr;
                    break;
                case 3:  // one moves to another container
                    if (s.image) {
                        s.box = pick(3);
                        box[size_t(s.box)]->addChild(s.image);
                    }
                    break;
                case 4:  // the container off the stage comes or goes
                    if (onStage(box[2]))
                        box[2]->removeFromParent();
                    else
                        root->addInRoot(box[2]);
                    break;
                case 5:  // an idle stretch, often past the release time
                    idle = 1 + pick(14);
                    window.frames(idle);
                    break;
                case 6: {  // a load of some atlases: the unused others go
                    std::vector<int> list;
                    for (int a = 0; a < ATLASES; ++a)
                        if (pick(2)) list.push_back(a);
                    load(list);
                    break;
                }
                case 7: {
                    SDL_Event reset{};
                    reset.type = SDL_RENDER_DEVICE_RESET;
                    SDL_PushEvent(&reset);
                    break;
                }
            }
            const support::Shot shot = window.shoot();
            ASSERT_EQ(errors, 0);
            for (int k = 0; k < SLOTS; ++k) {
                const Slot& t = slots[size_t(k)];
                const bool shown = t.image && t.image->parent() && onStage(box[size_t(t.box)]);
                const uint32_t want = shown ? colourOf(t.a, t.r) : WHITE;
                ASSERT_TRUE(support::near(shot.at(40 * (k % 4) + 20, 40 * (k / 4) + 20), want, 1))
                    << "step " << step << " slot " << k << " atlas " << t.a;
                if (shown) {
                    ASSERT_TRUE(t.image->drawable()) << "step " << step << " slot " << k;
                    ASSERT_TRUE(root->isResident(t.a)) << "step " << step;
                }
            }
            // Every copy the image store made is announced, so it frees it.
            for (int a : fetched)
                ASSERT_NE(std::find(announced.begin(), announced.end(), std::to_string(a)), announced.end())
                    << "step " << step << " atlas " << a;
            // After a stretch past the release time, an atlas no image on
            // the stage uses holds no texture.
            if (idle >= 8) {
                for (int a = 0; a < ATLASES; ++a) {
                    ASSERT_FALSE(root->isResident(a) && uses(a) == 0) << "step " << step << " atlas " << a;
                }
            }
        }
        for (auto& b : box) b->removeFromParent();
        slots = {};
        window.frames(8);
        for (int a = 0; a < ATLASES; ++a) EXPECT_FALSE(root->isResident(a)) << a;
    }
}

}  // namespace
}  // namespace test_gpu
