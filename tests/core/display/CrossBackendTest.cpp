// The same scenes of nodes on the native back end and on the GPU back end,
// pixel against pixel: pictures of the program's atlases with alpha,
// rotation, scale, masks (a turned one too), full turns, overlapping
// children under alpha and "add", "erase" and the child order, red and
// white text, a button's faces and a nine-slice grid under several scales.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CrossBackendSupport.h"
#include "core/display/TextField.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/display/common/Button.h"
#include "core/display/grid9/ScaleGrid9.h"

namespace cross_backend {
namespace {

using core::display::TextField;
using core::display::clip::clip_frame::FrameItemSprite;
using core::display::clip::clip_frame::Position;
using core::types::make;

int chan(int shift, uint32_t c) { return int((c >> shift) & 0xFF); }

// Half of `c` over white.
uint32_t halfOverWhite(uint32_t c) {
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) out |= uint32_t((int((c >> s) & 0xFF) + 255 + 1) / 2) << s;
    return out;
}

// The straight colour `c` at `alpha` times its own opacity over the opaque
// colour `below`.
uint32_t over(uint32_t below, uint32_t c, double alpha = 1) {
    const double a = alpha * double(c >> 24) / 255;
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= uint32_t(std::lround(chan(s, c) * a + chan(s, below) * (1 - a))) << s;
    return out;
}

// Each channel of `c` times its own opacity and `alpha`, added to `below`.
uint32_t added(uint32_t below, uint32_t c, double alpha = 1) {
    const double a = alpha * double(c >> 24) / 255;
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= uint32_t(std::min(255L, std::lround(chan(s, below) + chan(s, c) * a))) << s;
    return out;
}

class CrossBackendSprites : public CrossBackend {
protected:
    void SetUp() override {
        CrossBackend::SetUp();
        if (IsSkipped()) return;
        auto o = findRegion(true, 16, 48), t = findRegion(false, 16, 48);
        ASSERT_TRUE(o) << "no opaque picture of 16 to 48 pixels a side on the atlases";
        ASSERT_TRUE(t) << "no part-transparent picture of 16 to 48 pixels a side on the atlases";
        opaque = *o;
        faint = *t;
    }
    // The middle of a region drawn unturned at (x, y).
    int midX(const Region& r, int x) const { return x + r.width / 2; }
    int midY(const Region& r, int y) const { return y + r.height / 2; }

    Region opaque, faint;
};

TEST_F(CrossBackendSprites, OpaqueAndPartTransparentRegionsWithAlpha) {
    const Region o = opaque, t = faint;
    const auto p = draw("regions", [&](SceneKit& k) {
        k.sprite(k.root, o.index, 10, 10);
        k.sprite(k.root, t.index, 60, 10);
        k.sprite(k.root, o.index, 110, 10)->set_alpha(0.5);
        auto faded = k.group(k.root, 10, 60);
        faded->set_alpha(0.5);
        k.sprite(faded, t.index, 0, 0);
    });
    expectAgree(p, 0);
    // The pictures' own pixels, sampled on a grid.
    for (int j = 1; j < o.height - 1; j += 5)
        for (int i = 1; i < o.width - 1; i += 5) {
            expectBoth(p, 10 + i, 10 + j, o.overWhite(i, j), 3);
            expectBoth(p, 110 + i, 10 + j, halfOverWhite(o.overWhite(i, j)), 3);
        }
    for (int j = 1; j < t.height - 1; j += 5)
        for (int i = 1; i < t.width - 1; i += 5) expectBoth(p, 60 + i, 10 + j, t.overWhite(i, j), 3);
    expectBoth(p, 9, 9, WHITE);
    expectBoth(p, 10 + o.width, 10 + o.height, WHITE);
}

TEST_F(CrossBackendSprites, RotationAndScale) {
    const Region o = opaque;
    const auto p = draw("transforms", [&](SceneKit& k) {
        k.sprite(k.root, o.index, 60, 10)->set_rotation(90);  // x 60-h..60, y 10..10+w
        auto big = k.sprite(k.root, o.index, 80, 10);
        big->set_scaleX(2);
        big->set_scaleY(3);
        auto turned = k.group(k.root, 190, 190);
        turned->set_rotation(180);
        turned->set_scaleX(2);
        k.sprite(turned, o.index, 0, 0);  // x 190-2w..190, y 190-h..190
        k.sprite(k.root, o.index, 50, 150)->set_rotation(45);
    });
    // The 45 degree turn's edges are drawn smooth by one back end only.
    expectAgree(p, 8 * (o.width + o.height));
    // A quarter turn: the region's pixel (i, j) goes to (-1 - j, i).
    expectBoth(p, 60 - 2, 10 + 1, o.overWhite(1, 1), 3);
    expectBoth(p, 60 - o.height / 2 - 1, 10 + 5, o.overWhite(5, o.height / 2), 3);
    expectBoth(p, 61, 12, WHITE);
    // Scaled: each of the region's pixels covers 2 x 3.
    expectBoth(p, 80 + 2 * (o.width / 2) + 1, 10 + 3 * (o.height / 2) + 1, o.overWhite(o.width / 2, o.height / 2), 1);
    expectBoth(p, 80 + 2 * o.width + 1, 12, WHITE);
    // Turned half round through the parent: the corner pixel ends bottom right.
    expectBoth(p, 189, 189, o.overWhite(0, 0), 1);
}

// The mask is the node's box in its own space and clips its children.
TEST_F(CrossBackendSprites, AMaskClips) {
    const Region o = opaque;
    const auto p = draw("mask", [&](SceneKit& k) {
        auto clipped = k.group(k.root, 20, 20);
        clipped->set_scaleX(2);
        clipped->setMaskRect(4, 4, 8, 8);  // x 28..44, y 24..32
        k.sprite(clipped, o.index, 0, 0);
        auto cleared = k.group(k.root, 100, 20);
        cleared->setMaskRect(0, 0, 4, 4);
        k.sprite(cleared, o.index, 0, 0);
        cleared->clearMask();
    });
    expectAgree(p, 0);
    expectBoth(p, 28 + 1, 24 + 1, o.overWhite(4, 4), 1);
    expectBoth(p, 43, 31, o.overWhite(11, 11), 1);
    expectBoth(p, 27, 28, WHITE);
    expectBoth(p, 44, 28, WHITE);
    expectBoth(p, 36, 23, WHITE);
    expectBoth(p, 36, 32, WHITE);
    expectBoth(p, 100 + o.width - 2, 20 + o.height - 2, o.overWhite(o.width - 2, o.height - 2), 1);
}

TEST_F(CrossBackendSprites, AddBlending) {
    const Region o = opaque, t = faint;
    const auto p = draw("add", [&](SceneKit& k) {
        k.sprite(k.root, o.index, 10, 10);
        k.sprite(k.root, t.index, 14, 14)->set_blendMode(Clip::BLEND_MODE_ADD);
    });
    expectAgree(p, 0);
    // Added: each channel the sum of the picture below and the added one's
    // colour times its alpha, at most 255.
    const int i = 2, j = 2;
    const uint32_t below = o.overWhite(4 + i, 4 + j), over = t.bitmap->getPixel32(t.x + i, t.y + j);
    uint32_t want = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        const int v = int((below >> s) & 0xFF) + (int((over >> s) & 0xFF) * int(over >> 24) + 127) / 255;
        want |= uint32_t(std::min(v, 255)) << s;
    }
    expectBoth(p, 14 + i, 14 + j, want, 3);
}

// After each move, both back ends draw the children in the model's order:
// each picture equals the one of the same children added in that order.
TEST_F(CrossBackendSprites, ChildOrderAfterSetChildIndex) {
    const Region o = opaque, t = faint;
    const struct {
        int child, index;
    } moves[] = {{0, 3}, {2, 0}, {3, 3}, {1, 1}};
    // Four overlapping pictures, each 6 pixels further right and down.
    const auto kid = [&](SceneKit& k, const Ref<Clip>& parent, int n) {
        auto c = k.sprite(parent, n % 2 ? t.index : o.index, 6 * n, 6 * n);
        if (n == 1) c->set_scaleX(2);
        if (n == 3) c->set_rotation(90);
        return c;
    };
    for (size_t step = 0; step < std::size(moves); ++step) {
        std::vector<int> order;
        const auto p = draw("order" + std::to_string(step), [&](SceneKit& k) {
            auto parent = k.group(k.root, 40, 40);
            Ref<Clip> kids[4];
            for (int n = 0; n < 4; ++n) kids[n] = kid(k, parent, n);
            for (size_t m = 0; m <= step; ++m) parent->setChildIndex(kids[moves[m].child], moves[m].index);
            order.clear();
            for (const auto& c : parent->get_children())
                for (int n = 0; n < 4; ++n)
                    if (c == kids[n]) order.push_back(n);
        });
        expectAgree(p, 2 * (o.width + o.height));
        ASSERT_EQ(order.size(), 4u);
        const auto model = draw("order" + std::to_string(step) + "_model", [&](SceneKit& k) {
            auto parent = k.group(k.root, 40, 40);
            for (int n : order) kid(k, parent, n);
        });
        EXPECT_EQ(compare(p.native, model.native, 0).interior + compare(p.native, model.native, 0).edge, 0)
            << "native order differs from the model's after move " << step;
        EXPECT_EQ(compare(p.gpu, model.gpu, 0).interior + compare(p.gpu, model.gpu, 0).edge, 0)
            << "GPU order differs from the model's after move " << step;
    }
}

// A container's alpha and blend mode reach each child: of two or three
// overlapping children the lower ones show through the upper ones.
TEST_F(CrossBackendSprites, OverlappingChildrenUnderAlphaAndBlendModes) {
    const Region o = opaque, t = faint;
    const auto backdrop = findRegion(true, 16, 200, true);
    ASSERT_TRUE(backdrop) << "no dark opaque picture on the atlases";
    const Region d = *backdrop;
    const int dx = o.width / 3, dy = o.height / 3;
    // One row per mode: a dark backdrop, and over it a container holding
    // three overlapping pictures.
    const struct {
        const char* mode;
        double alpha;
    } rows[] = {{Clip::BLEND_MODE_NORMAL, 0.5}, {Clip::BLEND_MODE_ADD, 1}, {Clip::BLEND_MODE_ADD, 0.5}};
    const auto scene = [&](bool groups) {
        return [&, groups](SceneKit& k) {
            for (size_t r = 0; r < std::size(rows); ++r) {
                const double y = 4 + 60 * double(r);
                auto back = k.sprite(k.root, d.index, 0, y);
                back->set_scaleX(double(SIZE) / d.width);
                back->set_scaleY(56.0 / d.height);
                if (!groups) continue;
                auto g = k.group(k.root, 10, y + 4);
                g->set_alpha(rows[r].alpha);
                g->set_blendMode(rows[r].mode);
                k.sprite(g, o.index, 0, 0);
                k.sprite(g, t.index, dx, dy);
                k.sprite(g, o.index, 2 * dx, 0);
            }
        };
    };
    const auto p = draw("overlap", scene(true));
    expectAgree(p, 0);
    const auto back = draw("overlap_backdrop", scene(false));
    // Where the second picture overlaps the first: each drawn on its own
    // over what lies below.
    for (size_t r = 0; r < std::size(rows); ++r) {
        const int x = 10 + dx + 2, y = 4 + 60 * int(r) + 4 + dy + 2;
        const uint32_t below = back.native.at(x, y);
        const uint32_t first = o.bitmap->getPixel32(o.x + dx + 2, o.y + dy + 2);
        const uint32_t second = t.bitmap->getPixel32(t.x + 2, t.y + 2);
        const double a = rows[r].alpha;
        const bool add = std::string(rows[r].mode) == Clip::BLEND_MODE_ADD;
        const uint32_t want = add ? added(added(below, first, a), second, a) : over(over(below, first, a), second, a);
        expectBoth(p, x, y, want, 4);
    }
}

// A mask on a turned node clips to the upright box around the turned mask
// rectangle, on whole pixels, as hit testing counts it.
TEST_F(CrossBackendSprites, ATurnedMaskClipsToTheBoxAroundIt) {
    const Region o = opaque;
    const auto p = draw("turned_mask", [&](SceneKit& k) {
        auto turned = k.group(k.root, 100, 60);
        turned->set_rotation(30);
        // Corners at (100, 60), (134.6, 80), (124.6, 97.3), (90, 77.3): the
        // box 90..135 x 60..97.
        turned->setMaskRect(0, 0, 40, 20);
        // Opaque over -20..60 each way of the group's space.
        auto big = k.sprite(turned, o.index, -60, -60);
        big->set_scaleX(160.0 / o.width);
        big->set_scaleY(160.0 / o.height);
    });
    expectAgree(p, 4 * 80);
    for (const auto& [x, y] : {std::pair{91, 61}, std::pair{133, 62}, std::pair{92, 95}, std::pair{112, 78}}) {
        EXPECT_NE(p.native.at(x, y), WHITE) << "native at " << x << ", " << y;
        EXPECT_NE(p.gpu.at(x, y), WHITE) << "gpu at " << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{89, 70}, std::pair{135, 80}, std::pair{110, 59}, std::pair{110, 97}})
        expectBoth(p, x, y, WHITE);
}

// Turns of 0, 360 and 720 degrees leave a picture upright and at the same
// whole pixels, also at a fractional position.
TEST_F(CrossBackendSprites, FullTurnsAtAFractionalPosition) {
    const Region o = opaque;
    const double turns[] = {0, 360, 720, -360};
    const auto p = draw("full_turns", [&](SceneKit& k) {
        for (size_t n = 0; n < std::size(turns); ++n)
            k.sprite(k.root, o.index, 10.5, 10 + 50 * double(n))->set_rotation(turns[n]);
    });
    expectAgree(p, 0);
    // Each one exactly as the unturned one, rounded to x 11.
    for (size_t n = 0; n < std::size(turns); ++n)
        for (int j = 0; j < o.height; ++j)
            for (int i = -1; i <= o.width; ++i)
                for (const Shot* s : {&p.native, &p.gpu})
                    ASSERT_EQ(s->at(11 + i, 10 + 50 * int(n) + j), s->at(11 + i, 10 + j))
                        << (s == &p.gpu ? "gpu" : "native") << " turn " << turns[n] << " at " << i << ", " << j;
    expectBoth(p, 11, 11, o.overWhite(0, 1), 3);
    expectBoth(p, 10, 11, WHITE);
    expectBoth(p, 11 + o.width, 11, WHITE);
}

// "erase" lets the backdrop (white) show through as far as the picture is
// opaque, on top of whatever lies below.
TEST_F(CrossBackendSprites, EraseShowsTheBackdrop) {
    const Region o = opaque, t = faint;
    const auto dark = findRegion(true, 16, 200, true);
    ASSERT_TRUE(dark) << "no dark opaque picture on the atlases";
    const Region d = *dark;
    const auto below = [&](SceneKit& k) {
        auto b = k.sprite(k.root, d.index, 0, 0);
        b->set_scaleX(double(SIZE) / d.width);
        b->set_scaleY(100.0 / d.height);
    };
    const auto p = draw("erase", [&](SceneKit& k) {
        below(k);
        k.sprite(k.root, t.index, 20, 20)->set_blendMode(Clip::BLEND_MODE_ERASE);
        auto g = k.group(k.root, 20 + t.width + 4, 20);
        g->set_blendMode(Clip::BLEND_MODE_ERASE);
        g->set_alpha(0.5);
        k.sprite(g, o.index, 0, 0);
    });
    expectAgree(p, 0);
    const auto back = draw("erase_backdrop", below);
    for (int j = 1; j < t.height - 1; j += 3)
        for (int i = 1; i < t.width - 1; i += 3) {
            const uint32_t c = t.bitmap->getPixel32(t.x + i, t.y + j);
            expectBoth(p, 20 + i, 20 + j, over(back.native.at(20 + i, 20 + j), 0x00FFFFFFu | (c & 0xFF000000u)), 3);
        }
    const int x = 20 + t.width + 4 + o.width / 2, y = 20 + o.height / 2;
    expectBoth(p, x, y, over(back.native.at(x, y), WHITE, 0.5), 3);
}

// Stretched pictures, up, down and unevenly, unturned and turned, are
// resampled alike (bilinearly) on both back ends: no interior pixel apart
// by more than 3 levels on any channel.
TEST_F(CrossBackendSprites, StretchedPicturesResampleAlike) {
    const Region o = opaque, t = faint;
    const struct {
        double sx, sy, turn;
    } stretches[] = {{3.3, 2.7, 0}, {0.45, 0.6, 0}, {1.7, 0.8, 0}, {2.2, 1.4, 90}, {0.7, 1.9, 180}};
    const auto p = draw("stretched", [&](SceneKit& k) {
        for (size_t n = 0; n < std::size(stretches); ++n) {
            const auto& st = stretches[n];
            for (int m = 0; m < 2; ++m) {
                auto s = k.sprite(k.root, m ? t.index : o.index, 5 + 100 * m + (st.turn ? 60 : 0),
                                  5 + 38 * double(n) + (st.turn == 180 ? 30 : 0));
                s->set_scaleX(st.sx);
                s->set_scaleY(st.sy);
                s->set_rotation(st.turn);
            }
        }
    });
    // The turned ones' outer edge pixels: the native list pads a region with
    // its own edge, the GPU layer samples the atlas around it.
    expectAgree(p, 4 * (o.width + o.height + t.width + t.height));
    const Difference exact = compare(p.native, p.gpu, 0), one = compare(p.native, p.gpu, 1);
    std::printf("[ figures  ] stretched: %d interior pixels differ at all, %d by more than 1 level\n",
                exact.interior, one.interior);
}

// A device reset makes every atlas again from the image store's pixels and
// announces each once more, so the store frees the copies it made; the
// picture stays the same.
TEST_F(CrossBackendSprites, ADeviceResetAnnouncesTheAtlasesMadeAgain) {
    const Region o = opaque, t = faint;
    GpuRun run(window);
    ASSERT_TRUE(run.ready()) << run.error;
    run.kit.sprite(run.kit.root, o.index, 10, 10);
    run.kit.sprite(run.kit.root, t.index, 60, 10);
    std::vector<int> atlases{o.atlas};
    if (t.atlas != o.atlas) atlases.push_back(t.atlas);
    // The image store's load hands the GPU layer its bitmap function, as
    // the program's intro does.
    auto list = make<core::types::Array>();
    for (int a : atlases) list->items.emplace_back(a);
    bool loaded = false;
    core::Stage::callGpu(
        "loadTextures",
        {list, 0, core::types::Function::of([](const std::vector<Value>& a) {
             return Value(core::ImageData::getBitmapData(a.empty() ? -1 : a[0].toInt()));
         }),
         core::types::Function::of([&](const std::vector<Value>& a) {
             loaded = a.size() == 2 && a[0].toInt() >= a[1].toInt();
             return Value();
         })});
    for (int n = 0; n < 10 && !loaded; ++n) window.frames(1);
    ASSERT_TRUE(loaded);
    const Shot before = run.shoot();
    for (int a : atlases) EXPECT_FALSE(core::ImageData::bitmap_data_list.at(size_t(a))) << "atlas " << a;

    std::vector<int> announced;
    auto listen = core::types::Function::of([&](const std::vector<Value>& a) {
        announced.push_back(a.size() > 1 ? a[1].toInt() : -1);
        return Value();
    });
    window.stage().addEventListener(core::ImageData::EVENT_DISPOSE_ATLAS, listen);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    const Shot after = run.shoot();
    window.stage().removeEventListener(core::ImageData::EVENT_DISPOSE_ATLAS, listen);
    std::sort(announced.begin(), announced.end());
    std::vector<int> want = atlases;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(announced, want);
    for (int a : atlases) EXPECT_FALSE(core::ImageData::bitmap_data_list.at(size_t(a))) << "atlas " << a;
    const Difference d = compare(before, after, 0);
    EXPECT_EQ(d.edge + d.interior, 0);
}

// Text from the one text service: the same glyphs, at the same place, and
// the same laid-out size, on both back ends.
TEST_F(CrossBackend, RedAndWhiteText) {
    const auto dark = findRegion(true, 16, 200, true);
    ASSERT_TRUE(dark) << "no dark opaque picture on the atlases";
    const Region d = *dark;
    double widths[2] = {0, 0}, heights[2] = {0, 0};
    int run = 0;
    const auto p = draw("text", [&](SceneKit& k) {
        auto red = k.add(k.root, Clip::create<TextField>(180, 40, "Score 1234", 28, "16711680", "left",
                                                        "HelveticaNeue", false, false, 0),
                         10, 10);
        auto backdrop = k.sprite(k.root, d.index, 0, 80);
        backdrop->set_scaleX(200.0 / d.width);
        backdrop->set_scaleY(60.0 / d.height);
        k.add(k.root, Clip::create<TextField>(180, 40, "Go on!", 28, "16777215", "center", "Times New Roman", false,
                                             false, 0),
              10, 90);
        widths[run] = red->get_textWidth();
        heights[run] = red->get_textHeight();
        ++run;
    });
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_GT(widths[0], 60);
    // The stretched backdrop and the glyphs agree.
    expectAgree(p, 0);
    const auto reddish = [](uint32_t c) {
        return chan(16, c) > 200 && chan(8, c) < 60 && chan(0, c) < 60;
    };
    const auto whitish = [](uint32_t c) { return chan(16, c) > 230 && chan(8, c) > 230 && chan(0, c) > 230; };
    for (const auto& [test, y0, y1] : {std::tuple{+reddish, 0, 80}, std::tuple{+whitish, 85, 135}}) {
        Box b[2];
        for (int n = 0; n < 2; ++n) {
            const Shot& s = n ? p.gpu : p.native;
            Shot part = s;
            for (int y = 0; y < SIZE; ++y)
                for (int x = 0; x < SIZE; ++x)
                    if (y < y0 || y >= y1) part.pixels[size_t(y) * SIZE + x] = WHITE;
            b[n] = boxOf(part, test);
        }
        EXPECT_LT(b[0].x0, b[0].x1);
        EXPECT_EQ(b[0].x0, b[1].x0);
        EXPECT_EQ(b[0].y0, b[1].y0);
        EXPECT_EQ(b[0].x1, b[1].x1);
        EXPECT_EQ(b[0].y1, b[1].y1);
    }
}

// Pictures that the builders below place; set by the fixture before a scene
// is built (builders are plain functions, as the generated ones are).
struct Placed {
    static inline int corner = -1, middle = -1, w = 0, h = 0;
};

// A nine-slice panel of 3 x 3 cells, each showing the opaque picture at its
// own size (w x h); by child index the bottom row first.
void buildPanel(Clip* node) {
    if (node->get_frames()) return;
    const double w = Placed::w, h = Placed::h, rows[] = {2 * h, h, 0};
    for (int k = 0; k < 9; ++k) {
        auto piece = make<FrameItemSprite>("cell" + std::to_string(k), Clip::BLEND_MODE_NORMAL, Placed::corner);
        piece->addPosition(0, make<Position>(w * (k % 3), rows[k / 3], 0, 1, 1, 1, k));
        node->addInFrames(0, 0, piece);
    }
}

class Panel : public core::display::grid9::ScaleGrid9 {
    TOL_NODE(Panel, core::display::grid9::ScaleGrid9, buildPanel)

protected:
    Panel() = default;
};

// Five faces, one picture each: the opaque one on the up faces (0, 1), the
// part-transparent one on the down faces (2, 3) and the opaque one turned
// half round on the disabled face (4).
void buildFaces(Clip* node) {
    if (node->get_frames()) return;
    for (int f = 0; f < 5; ++f) {
        auto face = make<FrameItemSprite>("face" + std::to_string(f), Clip::BLEND_MODE_NORMAL,
                                          f == 2 || f == 3 ? Placed::middle : Placed::corner);
        face->addPosition(f, f == 4 ? make<Position>(Placed::w, Placed::h, 180, 1, 1, 1, 0)
                                    : make<Position>(0, 0, 0, 1, 1, 1, 0));
        node->addInFrames(f, f, face);
    }
}

class FacedButton : public core::display::common::Button {
    TOL_NODE(FacedButton, core::display::common::Button, buildFaces)

protected:
    FacedButton() = default;
};

class CrossBackendWidgets : public CrossBackendSprites {
protected:
    void SetUp() override {
        CrossBackendSprites::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Placed::w = opaque.width;
        Placed::h = opaque.height;
        Placed::corner = opaque.index;
        Placed::middle = faint.index;
    }
};

// Under any scale the corners keep their size on screen and the middle
// cells stretch over the rest; both back ends draw the same.
TEST_F(CrossBackendWidgets, NineSliceGridUnderSeveralScales) {
    const Region o = opaque;
    const int w = o.width, h = o.height;
    const struct {
        double sx, sy;
    } scales[] = {{1, 1}, {1.5, 1}, {1, 1.5}, {1.25, 1.75}};
    for (size_t n = 0; n < std::size(scales); ++n) {
        const auto g = scales[n];
        const auto p = draw("grid9_" + std::to_string(n), [&](SceneKit& k) {
            auto panel = k.add(k.root, Clip::create<Panel>(), 4, 4);
            panel->set_scaleX(g.sx);
            panel->set_scaleY(g.sy);
        });
        expectAgree(p, 0);
        const int gw = int(3 * w * g.sx + 0.5), gh = int(3 * h * g.sy + 0.5);
        // Top-left and bottom-right corners: the picture at its own size.
        expectBoth(p, 4 + 1, 4 + 1, o.overWhite(1, 1), 3);
        expectBoth(p, 4 + w / 2, 4 + h / 2, o.overWhite(w / 2, h / 2), 3);
        expectBoth(p, 4 + gw - w + w / 2, 4 + gh - h + h / 2, o.overWhite(w / 2, h / 2), 3);
        // Nothing past the grid's scaled box.
        expectBoth(p, 4 + gw + 1, 4 + 1, WHITE);
        expectBoth(p, 4 + 1, 4 + gh + 1, WHITE);
    }
}

// The faces a button shows for up, pressed (toggled on) and disabled.
TEST_F(CrossBackendWidgets, ButtonFaces) {
    const Region o = opaque, t = faint;
    const int s = std::max(o.width, t.width);
    const auto p = draw("button", [&](SceneKit& k) {
        k.add(k.root, Clip::create<FacedButton>(), 10, 10);
        auto on = k.add(k.root, Clip::create<FacedButton>(), 20 + s, 10);
        on->setToggleable(true);
        on->setToggled(true, false);
        auto off = k.add(k.root, Clip::create<FacedButton>(), 30 + 2 * s, 10);
        off->set_enabled(false);
    });
    expectAgree(p, 0);
    const int i = o.width / 2, j = o.height / 3;
    expectBoth(p, 10 + i, 10 + j, o.overWhite(i, j), 3);
    expectBoth(p, 20 + s + t.width / 2, 10 + t.height / 3, t.overWhite(t.width / 2, t.height / 3), 3);
    // Turned half round about its far corner: pixel (i, j) shows at
    // (w - 1 - i, h - 1 - j).
    expectBoth(p, 30 + 2 * s + (o.width - 1 - i), 10 + (o.height - 1 - j), o.overWhite(i, j), 3);
}

}  // namespace
}  // namespace cross_backend
