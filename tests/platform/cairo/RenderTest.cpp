#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/headless/RecordingDisplayList.h"
#include "platform/sdl/TtfTextService.h"
#include "support/PixelCheck.h"

using core::types::make;
using core::types::Ref;
using namespace platform;
using platform::cairo::CairoCompositor;
using platform::headless::RecordingDisplayList;

namespace {

// A small atlas: an opaque red square, a half-transparent blue square and
// an opaque green bar, with gaps between them.
Ref<BitmapData> makeAtlas() {
    auto a = make<BitmapData>(64, 64);
    a->fillRect(0, 0, 16, 16, 0xFFFF0000u);
    a->fillRect(20, 0, 16, 16, 0x800000FFu);
    a->fillRect(0, 20, 20, 10, 0xFF00FF00u);
    return a;
}

struct Region {
    int x, y, w, h;
};
constexpr Region RED{0, 0, 16, 16}, BLUE{20, 0, 16, 16}, BAR{0, 20, 20, 10};

using support::near;

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : list(200, 200) {
        list.enableRendering();
        list.compositor()->setBackground(0xFFFFFFFFu);
        old_text = TextService::install(&text);
        root = list.createContainer();
        list.stage()->addChild(root);
    }
    ~RenderTest() override { TextService::install(old_text); }

    Ref<DisplayBitmap> sprite(const Ref<DisplayContainer>& parent, Region r, double x, double y) {
        auto b = list.createBitmap(atlas);
        b->setSourceRect(r.x, r.y, r.w, r.h);
        b->setX(x);
        b->setY(y);
        parent->addChild(b);
        return b;
    }
    Ref<DisplayBitmap> solid(const Ref<DisplayContainer>& parent, int w, int h, uint32_t argb, double x, double y) {
        auto b = list.createBitmap(make<BitmapData>(w, h, true, argb));
        b->setX(x);
        b->setY(y);
        parent->addChild(b);
        return b;
    }
    // Presents and keeps the picture under the test's name.
    void shot() {
        list.present();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        list.writePng(std::string("render_") + info->name() + ".png");
    }
    uint32_t at(int x, int y) const { return list.pixel(x, y); }
    void checkPiecewise(unsigned seed, bool wide, const Ref<DisplayContainer>& top, CairoCompositor& whole);
    struct Probe {
        int x, y;
        uint32_t colour;
        int tolerance = 0;
    };
    void expectPixels(std::initializer_list<Probe> probes) const {
        for (const auto& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.colour, p.tolerance)) << p.x << ", " << p.y;
    }
    // How many pixels of the rectangle pass the test.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        return support::countPixels([this](int x, int y) { return at(x, y); }, x0, y0, x1, y1, f);
    }

    sdl::TtfTextService text;
    TextService* old_text = nullptr;
    RecordingDisplayList list;
    Ref<BitmapData> atlas = makeAtlas();
    Ref<DisplayContainer> root;
};

}  // namespace

// Atlas regions drawn without copying: opaque, half-transparent, and under
// a half-transparent container, whose alpha reaches each child: the lower
// of two overlapping children shows through the upper one.
TEST_F(RenderTest, AtlasRegionsAndAlpha) {
    sprite(root, RED, 10, 10);
    sprite(root, BLUE, 40, 10);
    auto faded = list.createContainer();
    faded->setAlpha(0.5);
    root->addChild(faded);
    sprite(faded, RED, 70, 10);
    auto layer = list.createContainer();
    layer->setAlpha(0.5);
    layer->setX(100);
    layer->setY(10);
    root->addChild(layer);
    sprite(layer, RED, 0, 0);
    solid(layer, 16, 16, 0xFF00FF00u, 8, 0);
    shot();

    expectPixels({
        {15, 15, 0xFFFF0000u, 0},
        {10, 10, 0xFFFF0000u, 0},
        {25, 25, 0xFFFF0000u, 0},
        {26, 26, 0xFFFFFFFFu, 0},
        {9, 9, 0xFFFFFFFFu, 0},
        // The atlas gap next to the region is not drawn.
        {27, 15, 0xFFFFFFFFu, 0},
        {45, 15, 0xFF7F7FFFu, 3},
        {75, 15, 0xFFFF7F7Fu, 3},
        {102, 15, 0xFFFF7F7Fu, 3},  // red alone
        {112, 15, 0xFF7FBF3Fu, 3},  // half green over half red
        {122, 15, 0xFF7FFF7Fu, 3},
    });
}

// An opaque picture is copied rather than blended; what was found opaque
// holds only for that picture as it stood: pixels made see-through in place,
// another picture, or another region blend again.
TEST_F(RenderTest, APictureNoLongerOpaqueBlendsAgain) {
    auto pic = make<BitmapData>(16, 16, true, 0xFFFF0000u);
    auto inPlace = list.createBitmap(pic);
    root->addChild(inPlace);
    auto swapped = solid(root, 16, 16, 0xFF00FF00u, 20, 0);
    auto region = sprite(root, RED, 40, 0);
    list.present();
    expectPixels({{8, 8, 0xFFFF0000u, 0}, {28, 8, 0xFF00FF00u, 0}, {48, 8, 0xFFFF0000u, 0}});

    pic->fillRect(0, 0, 16, 16, 0x800000FFu);
    pic->touch();
    inPlace->invalidate();
    swapped->setBitmapData(make<BitmapData>(16, 16, true, 0x800000FFu));
    region->setSourceRect(BLUE.x, BLUE.y, BLUE.w, BLUE.h);
    list.present();
    // Half blue over the white background, each time.
    expectPixels({{8, 8, 0xFF7F7FFFu, 3}, {28, 8, 0xFF7F7FFFu, 3}, {48, 8, 0xFF7F7FFFu, 3}});
}

// Turned by a quarter, scaled by two, and turned by 45 degrees.
TEST_F(RenderTest, RotationAndScale) {
    auto turned = sprite(root, BAR, 100, 100);
    turned->setRotation(90);  // covers x 90..100, y 100..120
    auto big = sprite(root, RED, 10, 100);
    big->setScaleX(2);
    big->setScaleY(2);  // x 10..42, y 100..132
    auto tilted = sprite(root, RED, 160, 140);
    tilted->setRotation(45);
    shot();

    expectPixels({
        {95, 110, 0xFF00FF00u, 0},
        {91, 119, 0xFF00FF00u, 0},
        {101, 105, 0xFFFFFFFFu, 0},
        {95, 99, 0xFFFFFFFFu, 0},
        {11, 101, 0xFFFF0000u, 0},
        {41, 131, 0xFFFF0000u, 0},
        {42, 132, 0xFFFFFFFFu, 0},
        // A diamond below its origin: the middle is red, beside the origin
        // white.
        {160, 151, 0xFFFF0000u, 3},
        {168, 143, 0xFFFFFFFFu, 3},
        {152, 143, 0xFFFFFFFFu, 3},
    });
}

// A mask box in the container's own space clips it, also when the
// container is moved and scaled.
TEST_F(RenderTest, MaskClips) {
    auto masked = list.createContainer();
    masked->setX(120);
    masked->setY(10);
    masked->setMask(core::types::Rectangle(5, 5, 20, -20));  // 5..25 x -15..5
    root->addChild(masked);
    solid(masked, 50, 50, 0xFF0000FFu, 0, 0);
    auto scaled = list.createContainer();
    scaled->setX(20);
    scaled->setY(120);
    scaled->setScaleX(2);
    scaled->setScaleY(2);
    scaled->setMask(core::types::Rectangle(0, 0, 10, 10));
    root->addChild(scaled);
    solid(scaled, 30, 30, 0xFF000000u, 0, 0);
    shot();

    expectPixels({
        {126, 11, 0xFF0000FFu, 0},
        {144, 14, 0xFF0000FFu, 0},
        {124, 12, 0xFFFFFFFFu, 0},
        {146, 12, 0xFFFFFFFFu, 0},
        {130, 16, 0xFFFFFFFFu, 0},
        {39, 139, 0xFF000000u, 0},
        {41, 130, 0xFFFFFFFFu, 0},
        {30, 141, 0xFFFFFFFFu, 0},
    });

    masked->clearMask();
    shot();
    EXPECT_TRUE(near(at(160, 50), 0xFF0000FFu, 0));
}

// "add" adds the colours; on a container it adds each child's; modes that
// neither back end draws as such draw as "normal".
TEST_F(RenderTest, AddBlending) {
    solid(root, 100, 40, 0xFF008000u, 0, 0);
    auto added = solid(root, 20, 20, 0xFF800000u, 10, 10);
    added->setBlendMode("add");
    auto group = list.createContainer();
    group->setBlendMode("add");
    group->setX(40);
    group->setY(10);
    root->addChild(group);
    solid(group, 20, 20, 0xFF000080u, 0, 0);
    solid(group, 20, 20, 0xFF400000u, 10, 0);
    auto sub = solid(root, 10, 10, 0xFF0000FFu, 80, 10);
    sub->setBlendMode("subtract");
    shot();

    expectPixels({
        {15, 15, 0xFF808000u, 1},
        {45, 15, 0xFF008080u, 1},
        {55, 15, 0xFF408080u, 1},  // both children added where they overlap
        {65, 15, 0xFF408000u, 1},
        {85, 15, 0xFF0000FFu, 0},
    });
}

// "erase" lets the background show through as far as the picture is
// opaque, on a picture or on a container (each child on its own).
TEST_F(RenderTest, EraseShowsTheBackground) {
    solid(root, 100, 40, 0xFF008000u, 0, 0);
    solid(root, 10, 10, 0xFF000000u, 10, 10)->setBlendMode("erase");
    solid(root, 10, 10, 0x80000000u, 30, 10)->setBlendMode("erase");
    auto group = list.createContainer();
    group->setBlendMode("erase");
    group->setAlpha(0.5);
    group->setX(50);
    group->setY(10);
    root->addChild(group);
    solid(group, 10, 10, 0xFF000000u, 0, 0);
    solid(group, 10, 10, 0xFF000000u, 5, 0);
    // Drawn over an erased part: as over anything else.
    solid(root, 4, 4, 0xFFFF0000u, 12, 12);
    shot();

    expectPixels({
        {11, 11, 0xFFFFFFFFu, 0},
        {15, 15, 0xFFFF0000u, 0},
        {35, 15, 0xFF80C080u, 2},
        {52, 15, 0xFF80C080u, 2},  // half erased
        {57, 15, 0xFFC0E0C0u, 2},  // half erased twice
        {5, 5, 0xFF008000u, 0},
    });
}

// Red ("16711680") and white ("16777215") text, in their boxes only.
TEST_F(RenderTest, RedAndWhiteText) {
    solid(root, 200, 60, 0xFF000000u, 0, 100);
    TextFormat red;
    red.font = "Times New Roman";
    red.size = 28;
    red.color = TextFormat::colorFromText("16711680");
    auto t1 = list.createTextField();
    t1->setFormat(red);
    t1->setWidth(180);
    t1->setHeight(40);
    t1->setText("Red 123");
    t1->setX(10);
    t1->setY(20);
    root->addChild(t1);
    TextFormat white = red;
    white.font = "HelveticaNeue";
    white.color = TextFormat::colorFromText("16777215");
    white.align = TextAlign::Center;
    auto t2 = list.createTextField();
    t2->setFormat(white);
    t2->setWidth(200);
    t2->setHeight(40);
    t2->setText("White");
    t2->setY(110);
    root->addChild(t2);
    shot();

    auto isRed = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60; };
    auto isWhite = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
    EXPECT_GT(count(10, 20, 190, 60, isRed), 150);
    EXPECT_EQ(count(0, 60, 200, 100, isRed), 0);
    EXPECT_GT(count(0, 110, 200, 150, isWhite), 150);
    // Centred: as much white left of the middle as right of it, roughly.
    int left = count(0, 110, 100, 150, isWhite), right = count(100, 110, 200, 150, isWhite);
    EXPECT_NEAR(left, right, (left + right) / 4);
    EXPECT_EQ(count(0, 110, 40, 150, isWhite), 0);

    // The measured size is what the service lays out.
    EXPECT_GT(t1->textWidth(), 60);
    EXPECT_LT(t1->textWidth(), 176);
    EXPECT_EQ(t1->textWidth(), text.measureRun(red.font, red.size, "Red 123"));
    EXPECT_EQ(t1->textHeight(), text.metrics(red.font, red.size).height);
}

// The container's move of one child is drawn at once.
TEST_F(RenderTest, ChildOrderAfterSetChildIndex) {
    auto a = solid(root, 40, 40, 0xFFFF0000u, 20, 20);
    auto b = solid(root, 40, 40, 0xFF00FF00u, 40, 40);
    auto c = solid(root, 40, 40, 0xFF0000FFu, 60, 60);
    shot();
    expectPixels({
        {50, 50, 0xFF00FF00u, 0},
        {70, 70, 0xFF0000FFu, 0},
    });
    root->setChildIndex(a, 2);  // B, C, A
    shot();
    expectPixels({
        {50, 50, 0xFFFF0000u, 0},
        {70, 70, 0xFF0000FFu, 0},
        {58, 58, 0xFFFF0000u, 0},
    });
    root->setChildIndex(c, 0);  // C, B, A
    shot();
    expectPixels({
        {70, 70, 0xFF00FF00u, 0},
        {90, 90, 0xFF0000FFu, 0},
    });
}

// With nothing changed nothing is drawn; a moved picture redraws its old
// and new places only; pictures are scaled once for the screen and text is
// rasterised once per change.
TEST_F(RenderTest, DrawsOnlyWhatChanged) {
    root->setScaleX(1.5);
    root->setScaleY(1.5);
    auto moving = sprite(root, RED, 10, 10);
    for (int i = 0; i < 20; ++i) sprite(root, BLUE, 10 + i * 4, 80);
    auto label = list.createTextField();
    label->setText("Score");
    label->setWidth(100);
    label->setHeight(30);
    label->setY(40);
    root->addChild(label);
    CairoCompositor& c = *list.compositor();
    shot();
    int frames = c.stats().frames, copies = c.stats().scaledCopies, rasters = c.stats().textRasters;
    EXPECT_EQ(copies, 2);  // one size each of the two regions
    EXPECT_EQ(rasters, 1);

    list.present();
    EXPECT_EQ(c.stats().frames, frames);
    EXPECT_TRUE(c.compose(*list.stage()).empty());

    moving->setX(30);  // 24x24 on screen, from x 15 to x 45
    const auto& rects = c.compose(*list.stage());
    int area = 0;
    for (const auto& r : rects) area += r.width * r.height;
    EXPECT_GT(area, 0);
    EXPECT_LE(area, 2 * 26 * 26 + 26 * 30);
    EXPECT_EQ(c.stats().painted, 1);
    EXPECT_EQ(c.stats().scaledCopies, copies);

    label->setText("Score 10");
    list.present();
    EXPECT_EQ(c.stats().textRasters, rasters + 1);
    label->setX(5);
    list.present();
    EXPECT_EQ(c.stats().textRasters, rasters + 1);
}

// Frame after frame of random changes to a scene of groups and pictures
// under `top`, the picture drawn piece by piece stays equal to one drawn
// whole by `whole`. The narrow set: three changes a frame of places, turns
// by eighths, hiding, alpha, scales, re-ordering, and pictures taken out
// or moved to another group. The wide one adds masks and whole groups
// taken out or moved, with one to four changes a frame; its turns are
// quarter turns, as the edges of a picture turned otherwise are smoothed a
// few levels apart when drawn within a clip.
void RenderTest::checkPiecewise(unsigned seed, bool wide, const Ref<DisplayContainer>& top, CairoCompositor& whole) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<Ref<DisplayContainer>> groups{top};
    std::vector<Ref<DisplayObject>> objects;
    for (int i = 0; i < 6; ++i) {
        auto g = list.createContainer();
        g->setX(pick(150));
        g->setY(pick(150));
        groups[pick(int(groups.size()))]->addChild(g);
        groups.push_back(g);
        objects.push_back(g);
    }
    const Region regions[] = {RED, BLUE, BAR};
    for (int i = 0; i < 30; ++i) objects.push_back(sprite(groups[pick(7)], regions[pick(3)], pick(120), pick(120)));
    for (int frame = 0; frame < 40; ++frame) {
        for (int k = wide ? 1 + pick(4) : 3; k > 0; --k) {
            auto& o = objects[pick(int(objects.size()))];
            switch (pick(wide ? 9 : 7)) {
                case 0: o->setX(pick(150)); break;
                case 1: o->setRotation(wide ? pick(4) * 90 : pick(8) * 45); break;
                case 2: o->setVisible(!o->visible()); break;
                case 3: o->setAlpha(pick(3) / 2.0); break;
                case 4: o->setScaleX(0.5 + pick(4) * 0.5); break;
                case 5:
                    if (o->parent()) o->parent()->setChildIndex(o, pick(o->parent()->numChildren()));
                    break;
                case 6:
                    // A group that would go inside itself is refused.
                    if (wide || o->kind() != DisplayObject::Kind::Container) {
                        auto& g = groups[pick(7)];
                        if (pick(2)) g->addChild(o);
                        else if (o->parent()) o->parent()->removeChild(o);
                    }
                    break;
                case 7:
                    if (pick(3))
                        o->setMask(core::types::Rectangle(pick(30) - 10, pick(30) - 10, pick(60), pick(60)));
                    else
                        o->clearMask();
                    break;
                case 8: o->setY(pick(150)); break;
            }
        }
        list.present();
        whole.invalidate();
        whole.compose(*list.stage());
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) differ += !near(list.pixel(x, y), whole.pixel(x, y), 2);
        ASSERT_EQ(differ, 0) << "seed " << seed << ", frame " << frame;
    }
}

TEST_F(RenderTest, PiecewiseEqualsWhole) {
    CairoCompositor whole(200, 200);
    whole.setBackground(0xFFFFFFFFu);
    checkPiecewise(7, false, root, whole);
}

// The wide set over many seeds, each scene in its own group on the stage,
// the drawer's state carried from one to the next.
TEST_F(RenderTest, PiecewiseEqualsWholeOverManySeeds) {
    CairoCompositor whole(200, 200);
    whole.setBackground(0xFFFFFFFFu);
    for (unsigned seed = 0; seed < 100 && !HasFatalFailure(); ++seed) {
        auto top = list.createContainer();
        root->addChild(top);
        checkPiecewise(seed, true, top, whole);
        root->removeChild(top);
    }
}

// Transforms far out of the usual draw what they can and never fail: a
// picture blown up past any copy is drawn through its transform, one far
// beyond the window not at all, and a flattened one not at all.
TEST_F(RenderTest, ExtremeTransformsDrawSafely) {
    auto huge = sprite(root, RED, -1000, -1000);
    huge->setScaleX(5000);
    huge->setScaleY(5000);
    auto far = sprite(root, BLUE, 1e30, 0);
    far->setScaleX(1e20);
    auto flat = sprite(root, BAR, 10, 10);
    flat->setScaleY(0);
    shot();
    expectPixels({{0, 0, 0xFFFF0000u, 0}, {199, 199, 0xFFFF0000u, 0}});
    EXPECT_EQ(list.compositor()->stats().scaledCopies, 0);
}

namespace {

// A random scene of pictures in three groups, changed frame after frame
// (moved, scaled, hidden, taken out and put back, given another picture or
// another region, their pixels edited in place, their groups scaled), kept
// alongside as a plain description, so that each frame can be drawn again
// from nothing: fresh objects, fresh copies of the pictures, a fresh
// compositor.
class CopyCacheScene {
public:
    static constexpr int SIZE = 120, GROUPS = 3, SLOTS = 24;

    CopyCacheScene(RecordingDisplayList& list, unsigned seed, bool large)
        : list_(list), rng_(seed), large_(large), live_(SIZE, SIZE) {
        live_.setBackground(0xFF204060u);
        for (int k = 0; k < 3; ++k) {
            auto p = make<BitmapData>(64, 64);
            p->fillRect(0, 0, 16, 16, 0xFF000000u | (0x50u << (8 * k)));
            p->fillRect(20, 0, 16, 16, 0x80FFFFFFu);
            p->fillRect(0, 20, 20, 10, 0xFFC08000u >> k);
            pictures_.push_back(p);
        }
        root_ = list.createContainer();
        for (int g = 0; g < GROUPS; ++g) {
            groups_.push_back(list.createContainer());
            groupScale_.push_back(1);
            order_.emplace_back();
            root_->addChild(groups_.back());
        }
        for (int i = 0; i < SLOTS; ++i) {
            Slot s;
            s.picture = pick(3);
            s.region = pick(3);
            s.x = pick(SIZE);
            s.y = pick(SIZE);
            s.group = pick(GROUPS);
            s.object = list.createBitmap(pictures_[s.picture]);
            slots_.push_back(s);
            apply(i);
            groups_[s.group]->addChild(s.object);
            order_[s.group].push_back(i);
        }
    }

    // One frame of one to three random changes, drawn by the live
    // compositor with what it kept.
    void change() {
        for (int k = 1 + pick(3); k > 0; --k) {
            const int i = pick(SLOTS);
            Slot& s = slots_[i];
            switch (pick(9)) {
                case 0:
                    s.x = pick(SIZE) - 10;
                    s.y = pick(SIZE) - 10;
                    break;
                case 1: s.scaleX = scale(), s.scaleY = pick(2) ? s.scaleX : scale(); break;
                case 2: {
                    const int g = pick(GROUPS);
                    groupScale_[g] = scale();
                    groups_[g]->setScaleX(groupScale_[g]);
                    groups_[g]->setScaleY(groupScale_[g]);
                    break;
                }
                case 3: s.visible = !s.visible; break;
                case 4: {
                    auto& order = order_[s.group];
                    auto at = std::find(order.begin(), order.end(), i);
                    if (at != order.end()) {
                        order.erase(at);
                        groups_[s.group]->removeChild(s.object);
                    } else {
                        const int place = pick(int(order.size()) + 1);
                        order.insert(order.begin() + place, i);
                        groups_[s.group]->addChildAt(s.object, place);
                    }
                    break;
                }
                case 5: s.picture = pick(3); break;
                case 6: {
                    // The pixels change in place; every object showing the
                    // picture is told.
                    const int p = pick(3);
                    pictures_[p]->fillRect(pick(40), pick(40), 1 + pick(12), 1 + pick(12), 0xFF000000u | rng_());
                    for (auto& other : slots_)
                        if (other.picture == p) other.object->invalidate();
                    break;
                }
                case 7: s.smooth = !s.smooth; break;
                case 8: s.region = pick(3); break;
            }
            apply(i);
        }
        live_.compose(*root_);
    }

    // Many frames in which only one picture moves by a pixel, long enough
    // for the copies no longer drawn to count as idle.
    void idle(int frames) {
        Slot& s = slots_[0];
        for (int f = 0; f < frames; ++f) {
            s.x += f % 2 ? -1 : 1;
            apply(0);
            live_.compose(*root_);
        }
    }

    // The scene as described, built and drawn from nothing; the pixels that
    // differ from the live picture.
    int differences() const {
        std::vector<Ref<BitmapData>> pictures;
        for (const auto& p : pictures_) {
            auto copy = make<BitmapData>(p->width(), p->height());
            copy->copyPixels(*p, 0, 0, p->width(), p->height(), 0, 0);
            pictures.push_back(copy);
        }
        auto root = list_.createContainer();
        for (int g = 0; g < GROUPS; ++g) {
            auto group = list_.createContainer();
            group->setScaleX(groupScale_[g]);
            group->setScaleY(groupScale_[g]);
            root->addChild(group);
            for (int i : order_[g]) {
                const Slot& s = slots_[i];
                auto b = list_.createBitmap(pictures[s.picture]);
                describe(*b, s);
                group->addChild(b);
            }
        }
        CairoCompositor fresh(SIZE, SIZE);
        fresh.setBackground(0xFF204060u);
        fresh.compose(*root);
        int differ = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) differ += live_.pixel(x, y) != fresh.pixel(x, y);
        return differ;
    }

    const CairoCompositor& live() const { return live_; }

private:
    struct Slot {
        int picture = 0, region = 0, group = 0;
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
        bool visible = true, smooth = true;
        Ref<DisplayBitmap> object;
    };

    int pick(int n) { return int(rng_() % unsigned(n)); }
    // Mostly small scales; in a large scene now and then one whose copies
    // outgrow their budget, so that copies are dropped while drawn objects
    // still remember them.
    double scale() {
        static const double small[] = {0.5, 1, 1.25, 2, 3};
        if (large_ && pick(6) == 0) return 40 + pick(3) * 10;
        return small[pick(5)];
    }
    static void describe(DisplayBitmap& b, const Slot& s) {
        static const Region regions[] = {RED, BLUE, BAR};
        const Region r = regions[s.region];
        b.setSourceRect(r.x, r.y, r.w, r.h);
        b.setX(s.x);
        b.setY(s.y);
        b.setScaleX(s.scaleX);
        b.setScaleY(s.scaleY);
        b.setVisible(s.visible);
        b.setSmoothing(s.smooth);
    }
    void apply(int i) {
        Slot& s = slots_[i];
        s.object->setBitmapData(pictures_[s.picture]);
        describe(*s.object, s);
    }

    RecordingDisplayList& list_;
    std::mt19937 rng_;
    bool large_;
    CairoCompositor live_;
    std::vector<Ref<BitmapData>> pictures_;
    Ref<DisplayContainer> root_;
    std::vector<Ref<DisplayContainer>> groups_;
    std::vector<double> groupScale_;
    std::vector<std::vector<int>> order_;  // slots in each group, in child order
    std::vector<Slot> slots_;
};

}  // namespace

// Scaled copies remembered by the objects that draw them stay right through
// random changes: frame after frame the kept picture equals one drawn from
// nothing, over many scenes; in some of them copies are dropped for their
// budget or for idling while objects still remember them.
TEST_F(RenderTest, RememberedCopiesMatchAFreshDrawing) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        const bool large = seed % 10 == 0;
        CopyCacheScene scene(list, seed, large);
        for (int frame = 0; frame < 24; ++frame) {
            scene.change();
            ASSERT_EQ(scene.differences(), 0) << "seed " << seed << ", frame " << frame;
            if (large && frame == 12) {
                scene.idle(610);
                scene.change();
                ASSERT_EQ(scene.differences(), 0) << "seed " << seed << ", after idling";
            }
        }
        ASSERT_GT(scene.live().stats().scaledCopies, 0) << "seed " << seed;
    }
}
