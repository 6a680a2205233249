/*
 * Checks the display tree through a test list that creates the objects and keeps a journal of the
 * calls made on them. The tests cover child order and parent links, then the dirty marks that
 * travel from a changed object up to the root. Masks, blend modes, source rectangles, fitting the
 * design to a window and reading text formats follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestDisplayList.h"
#include "platform/DisplayList.h"

using core::types::make;
using core::types::Ref;
using namespace platform;

namespace {

using TestList = TestDisplayList;

std::string order(const DisplayContainer& c) {
    std::string s;
    for (auto& ch : c.children()) s += (s.empty() ? "" : " ") + ch->label();
    return s;
}

constexpr unsigned SELF = DisplayObject::RenderState::SELF;
constexpr unsigned BELOW = DisplayObject::RenderState::BELOW;

// Building a tree leaves marks behind, so tests clear them before the change they want to watch.
// The kind is checked first because the cast is valid for containers only.
void clearMarks(DisplayObject& o) {
    o.renderState().dirty = 0;
    if (o.kind() == DisplayObject::Kind::Container)
        for (auto& c : static_cast<DisplayContainer&>(o).children()) clearMarks(*c);
}

}  // namespace

// Moves shift the children in between by one, like the scene graph's own
// order; the table covers both directions, clamping and non-children.
TEST(DisplayContainer, ChildOrder) {
    struct Case {
        int child;  // index into A, B, C, D
        int to;
        const char* expect;
    } cases[] = {
        {0, 3, "B C D A"}, {3, 0, "D A B C"}, {1, 2, "A C B D"}, {2, 9, "A B D C"}, {2, -4, "C A B D"}, {1, 1, "A B C D"},
    };
    // Targets outside the range are clamped: moving C to 9 puts it last, moving it to -4 puts it
    // first.
    for (const auto& k : cases) {
        TestList list;
        auto parent = list.createContainer();
        std::vector<Ref<DisplayObject>> kids;
        for (int i = 0; i < 4; ++i) {
            kids.push_back(list.createContainer());
            parent->addChild(kids.back());
        }
        // The table is written in letters because the labels are known only once the list has made
        // the objects. Each letter is swapped for the label of its child.
        std::string expect = k.expect;
        for (int i = 0; i < 4; ++i) {
            std::string from(1, char('A' + i));
            expect.replace(expect.find(from), 1, kids[i]->label());
        }
        parent->setChildIndex(kids[k.child], k.to);
        EXPECT_EQ(order(*parent), expect) << k.child << " to " << k.to;
    }
}

TEST(DisplayContainer, AddingTakesFromOldParentAndRefusesCycles) {
    TestList list;
    auto a = list.createContainer(), b = list.createContainer(), c = list.createContainer();
    a->addChild(c);
    // An object has one parent at a time, so this second add also removes it from the first
    // container.
    b->addChild(c);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(c->parent(), b.get());
    // Re-adding to the same parent puts it on top.
    auto d = list.createContainer();
    b->addChild(d);
    b->addChild(c);
    EXPECT_EQ(order(*b), d->label() + " " + c->label());
    b->addChildAt(c, 0);
    EXPECT_EQ(order(*b), c->label() + " " + d->label());

    // Neither an object itself nor an ancestor can go inside it.
    a->addChild(b);
    // The chain is now a, b, c from the top down, so putting a into c would close a loop. The
    // refused call must also leave a without a parent.
    c->addChild(a);
    c->addChild(c);
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);

    // Here a is the parent of b, not its child, so the link between them must not be touched.
    b->removeChild(a);  // not a child: nothing
    b->removeChild(c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(b->getChildIndex(c.get()), -1);
    EXPECT_EQ(b->getChildAt(5), nullptr);
}

// A parent dropped while its children live on leaves them without a parent.
TEST(DisplayContainer, ChildOutlivesParent) {
    TestList list;
    // This reference keeps the child alive after its parent is gone. A parent pointer left in
    // place would then point to a destroyed object.
    Ref<DisplayObject> child = list.createBitmap();
    {
        auto parent = list.createContainer();
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

// A change marks the object and its ancestors, a write of the same value
// marks nothing; removal and reordering leave the parent with the boxes to
// redraw.
TEST(DisplayObject, ChangesMarkTheWayUp) {
    TestList list;
    auto root = list.createContainer(), mid = list.createContainer();
    auto leaf = list.createBitmap();
    root->addChild(mid);
    mid->addChild(leaf);
    clearMarks(*root);

    // These are the values a new object already has, so none of the writes may leave a mark.
    leaf->setX(0);
    leaf->setAlpha(1);
    leaf->setVisible(true);
    leaf->setBlendMode("normal");
    leaf->setBlendMode("no such mode");  // counts as normal
    // NaN is unequal even to itself, so a plain test for a changed value would let it through. It
    // has to be ignored separately.
    leaf->setX(NAN);
    EXPECT_EQ(root->renderState().dirty, 0u);

    leaf->setRotation(90);
    // The changed object carries SELF, while each ancestor carries only BELOW, which tells the two
    // kinds of change apart.
    EXPECT_EQ(leaf->renderState().dirty, SELF);
    EXPECT_EQ(mid->renderState().dirty, BELOW);
    EXPECT_EQ(root->renderState().dirty, BELOW);

    clearMarks(*root);
    // Nothing is drawn in this test, so the box where the leaf was last shown is filled in by
    // hand. On removal the parent takes it over as uncovered area, because the leaf is no longer
    // in the tree to report it.
    leaf->renderState().box = {10, 10, 20, 20};
    mid->removeChild(leaf);
    EXPECT_EQ(mid->renderState().dirty, BELOW);
    EXPECT_EQ(root->renderState().dirty, BELOW);
    EXPECT_EQ(mid->uncovered().x0, 10);
    EXPECT_EQ(mid->uncovered().x1, 20);
}

TEST(DisplayObject, MaskIsNormalisedAndBlendModesReadByName) {
    TestList list;
    auto c = list.createContainer();
    // A negative height reaches upwards: from 50 by -20 becomes y = 50 - 20 = 30 with height 20.
    c->setMask(core::types::Rectangle(10, 50, 30, -20));
    ASSERT_TRUE(c->hasMask());
    EXPECT_EQ(c->mask().y, 30);
    EXPECT_EQ(c->mask().height, 20);
    c->clearMask();
    EXPECT_FALSE(c->hasMask());

    const char* names[] = {"normal", "add", "multiply", "screen", "layer", "darken", "lighten",
                           "difference", "subtract", "invert", "alpha", "erase", "overlay", "hardlight"};
    for (const char* n : names) {
        c->setBlendMode(n);
        EXPECT_EQ(c->blendModeName(), n);
    }
    // Names are case-sensitive. The mode before this call was hardlight, so the result shows that
    // an unknown name resets to normal and does not keep the old mode.
    c->setBlendMode("ADD");
    EXPECT_EQ(c->blendMode(), BlendMode::Normal);
}

// Every call is written, a repeated value too, so that a test can see what
// the engine sent.
TEST(DisplayList, JournalWritesEveryCall) {
    TestList list;
    auto c = list.createContainer();
    auto b = list.createBitmap(make<BitmapData>(4, 2));
    c->setX(10);
    c->setX(10);
    c->addChild(b);
    c->setChildIndex(b, 0);
    c->setMask(core::types::Rectangle(0, 0, 640, 1136));
    // A bitmap made with a picture writes two lines, one for its creation and one for the
    // picture's size.
    std::vector<std::string> expect = {
        "new container " + c->label(), "new bitmap " + b->label(), b->label() + " bitmap 4x2",
        c->label() + " x 10",          c->label() + " x 10",        c->label() + " add " + b->label(),
        c->label() + " index " + b->label() + " 0", c->label() + " mask 0 0 640 1136",
    };
    EXPECT_EQ(list.journal()->lines(), expect);
}

TEST(DisplayBitmap, SourceRectStaysInsideThePicture) {
    TestList list;
    auto b = list.createBitmap(make<BitmapData>(100, 50));
    EXPECT_EQ(b->width(), 100);
    // The picture ends at 100 x 50, so from (90, 40) only 10 of the 20 columns and 10 of the 20
    // rows remain.
    b->setSourceRect(90, 40, 20, 20);
    auto r = b->sourceRect();
    EXPECT_EQ(r.x, 90);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 10);
    // The columns alone would overlap the picture, but the negative height leaves nothing, and the
    // width is then reported as 0 too.
    b->setSourceRect(-5, 0, 10, -3);
    EXPECT_EQ(b->sourceRect().width, 0);
    b->clearSourceRect();
    EXPECT_EQ(b->height(), 50);
    // A bitmap without a picture is allowed and measures 0.
    b->setBitmapData(nullptr);
    EXPECT_EQ(b->width(), 0);
}

TEST(DisplayList, FitDesign) {
    struct Case {
        int w, h;
        bool stretch;
        DisplayList::Fit expect;
    } cases[] = {
        {1280, 1136, false, {320, 0, 1, 1}},
        {750, 1334, true, {0, 0, 1.171875, 1334.0 / 1136}},
        {320, 1136, false, {0, 284, 0.5, 0.5}},
        {0, 100, true, {0, 0, 1, 1}},
    };
    // Without stretching, the smaller scale serves both axes and the rest is split evenly. For 320
    // x 1136 that is min(0.5, 1) = 0.5, so the design is 568 high and starts at (1136 - 568) / 2 =
    // 284. With stretching each axis has its own scale, 750 / 640 = 1.171875 across. A window with
    // no width gets scale 1 and no offset.
    for (const auto& k : cases) {
        auto f = DisplayList::fitDesign(k.w, k.h, 640, 1136, k.stretch);
        EXPECT_DOUBLE_EQ(f.x, k.expect.x) << k.w << "x" << k.h;
        EXPECT_DOUBLE_EQ(f.y, k.expect.y) << k.w << "x" << k.h;
        EXPECT_DOUBLE_EQ(f.scaleX, k.expect.scaleX) << k.w << "x" << k.h;
        EXPECT_DOUBLE_EQ(f.scaleY, k.expect.scaleY) << k.w << "x" << k.h;
    }
}

TEST(TextFormat, ColourAndAlignFromText) {
    // Colours are read as decimal numbers: 16711680 is 0xFF0000. Text that is not a number gives
    // 0, and -1 keeps only its low 24 bits, which are all set.
    EXPECT_EQ(TextFormat::colorFromText("16711680"), 0xFF0000u);
    EXPECT_EQ(TextFormat::colorFromText("16777215"), 0xFFFFFFu);
    EXPECT_EQ(TextFormat::colorFromText("red"), 0u);
    EXPECT_EQ(TextFormat::colorFromText("-1"), 0xFFFFFFu);
    EXPECT_EQ(TextFormat::alignFromName("center"), TextAlign::Center);
    EXPECT_EQ(TextFormat::alignFromName("right"), TextAlign::Right);
    EXPECT_EQ(TextFormat::alignFromName(""), TextAlign::Left);
}
