// Matrices, bounds, masks and the dirty marking behind them, against
// hand-computed values.

#include <cmath>
#include <functional>
#include <random>

#include "SceneTestSupport.h"
#include "core/display/clip/Graphics.h"

namespace core::display {
// Writes probes into a node's dirty marking, to see what a walk changes.
struct ClipProbe {
    static int& marks(Clip& c) { return c.___params_recalc; }
    static core::types::Matrix2D& global(Clip& c) { return c.___global_transform; }
};
}  // namespace core::display

using namespace scene_test;
using core::display::ClipProbe;
using core::types::Matrix2D;
using core::types::Point;
using core::types::Rectangle;

namespace {

constexpr double kEps = 1e-9;

void expectBox(const Rectangle& r, double minX, double maxX, double minY, double maxY,
               const std::string& what) {
    EXPECT_NEAR(r.min_x, minX, kEps) << what << " min_x";
    EXPECT_NEAR(r.max_x, maxX, kEps) << what << " max_x";
    EXPECT_NEAR(r.min_y, minY, kEps) << what << " min_y";
    EXPECT_NEAR(r.max_y, maxY, kEps) << what << " max_y";
}

Ref<Clip> at(double x, double y, double sx = 1, double sy = 1, double rot = 0) {
    auto c = Clip::create<Clip>();
    c->set_x(x);
    c->set_y(y);
    c->set_scaleX(sx);
    c->set_scaleY(sy);
    c->set_rotation(rot);
    return c;
}

// A node whose own bounds are [0, w] x [0, h]: an empty child at (w, h).
Ref<Clip> sized(double w, double h) {
    auto c = Clip::create<Clip>();
    c->addChild(at(w, h));
    return c;
}

}  // namespace

using ClipTransform = SceneTest;

TEST_F(ClipTransform, LocalMatrixScalesThenRotatesThenTranslates) {
    const double c30 = std::sqrt(3.0) / 2;
    struct Case {
        double x, y, sx, sy, rot;
        double m[6];  // m11 m12 m21 m22 dx dy
        bool identity;
    } cases[] = {
        {0, 0, 1, 1, 0, {1, 0, 0, 1, 0, 0}, true},
        {10, 20, 1, 1, 0, {1, 0, 0, 1, 10, 20}, false},
        {0, 0, 2, 3, 0, {2, 0, 0, 3, 0, 0}, false},
        {5, 6, 2, 3, 90, {0, 2, -3, 0, 5, 6}, false},
        {0, 0, 1, 1, 180, {-1, 0, 0, -1, 0, 0}, false},
        {0, 0, 1, 1, 30, {c30, 0.5, -0.5, c30, 0, 0}, false},
        {1, 1, 1, 1, -90, {0, -1, 1, 0, 1, 1}, false},
    };
    for (const auto& c : cases) {
        auto n = at(c.x, c.y, c.sx, c.sy, c.rot);
        const Matrix2D& g = n->get_globalTransform();  // no parent: a copy of the local matrix
        const Matrix2D& l = n->get_transform();
        const double got[6] = {l.m11, l.m12, l.m21, l.m22, l.dx, l.dy};
        const double ggot[6] = {g.m11, g.m12, g.m21, g.m22, g.dx, g.dy};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(got[i], c.m[i], kEps) << c.rot << " local " << i;
            EXPECT_NEAR(ggot[i], c.m[i], kEps) << c.rot << " global " << i;
        }
        EXPECT_EQ(l.unchanged, c.identity);
    }
}

TEST_F(ClipTransform, PointsMapBetweenNodeAndRootSpace) {
    auto parent = at(100, 50, 2, 2);
    auto child = at(10, 0, 1, 1, 90);
    parent->addChild(child);

    Point p(1, 0);
    child->localToGlobal(p);
    EXPECT_NEAR(p.x, 120, kEps);
    EXPECT_NEAR(p.y, 52, kEps);
    Point q(120, 52);
    child->globalToLocal(q);
    EXPECT_NEAR(q.x, 1, kEps);
    EXPECT_NEAR(q.y, 0, kEps);

    const Matrix2D& g = child->get_globalTransform();
    const double want[6] = {0, 2, -2, 0, 120, 50};
    const double got[6] = {g.m11, g.m12, g.m21, g.m22, g.dx, g.dy};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], kEps) << i;

    // A flattened node cannot map back: the point stays as it is.
    parent->set_scaleY(0);
    Point r(7, 8);
    child->globalToLocal(r);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 8);
}

TEST_F(ClipTransform, OwnBoundsAgainstHandComputedBoxes) {
    struct Case {
        const char* what;
        std::function<Ref<Clip>()> make;
        double minX, maxX, minY, maxY;
    } cases[] = {
        {"a lone node is its origin", [] { return Clip::create<Clip>(); }, 0, 0, 0, 0},
        {"the origin always counts",
         [] {
             auto p = Clip::create<Clip>();
             auto c = sized(50, 10);
             c->set_x(100);
             c->set_y(5);
             p->addChild(c);
             return p;
         },
         0, 150, 0, 15},
        {"a child rotated by 90 counts by its turned box",
         [] {
             auto p = Clip::create<Clip>();
             auto c = sized(10, 20);
             c->set_rotation(90);
             p->addChild(c);
             return p;
         },
         -20, 0, 0, 10},
        {"a scaled child",
         [] {
             auto p = Clip::create<Clip>();
             auto c = sized(10, 20);
             c->set_scaleX(-2);
             c->set_x(5);
             p->addChild(c);
             return p;
         },
         -15, 5, 0, 20},
        {"a masked child counts by its mask box, also unmoved",
         [] {
             auto p = Clip::create<Clip>();
             auto c = sized(100, 100);
             c->setMaskRect(10, 20, 30, 40);
             p->addChild(c);
             return p;
         },
         0, 40, 0, 60},
        {"an invisible child does not count",
         [] {
             auto p = Clip::create<Clip>();
             auto c = sized(100, 100);
             c->set_visible(false);
             p->addChild(c);
             p->addChild(at(-5, -6));
             return p;
         },
         -5, 0, -6, 0},
        {"nested boxes",
         [] {
             auto p = Clip::create<Clip>();
             auto mid = at(10, 10, 2, 2);
             mid->addChild(at(5, -20));
             p->addChild(mid);
             return p;
         },
         0, 20, -30, 10},
    };
    for (const auto& c : cases) {
        auto n = c.make();
        expectBox(n->get_rect(), c.minX, c.maxX, c.minY, c.maxY, c.what);
    }
}

TEST_F(ClipTransform, GlobalBoxesAndMaskBoxes) {
    auto parent = at(100, 50, 2, 2);
    auto child = sized(10, 20);
    child->set_x(10);
    child->set_rotation(90);
    parent->addChild(child);

    expectBox(*child->get_global_rect(), 80, 120, 50, 70, "child global");
    EXPECT_EQ(child->get_global_mask_rect(), nullptr);
    auto cached = child->get_global_rect();
    EXPECT_EQ(child->get_global_rect(), cached);  // kept until something changes

    child->setMaskRect(0, 0, 5, 5);
    expectBox(*child->get_global_mask_rect(), 110, 120, 50, 60, "child mask global");
    EXPECT_NE(child->get_global_rect(), cached);
    // The parent now counts the child by its mask box: [5, 10] x [0, 5].
    expectBox(parent->get_rect(), 0, 10, 0, 5, "parent");

    Ref<Clip> m = Clip::create<Clip>();
    m->setMaskRect(0, 37, 100, -740);
    expectBox(*m->get_mask_rect(), 0, 100, -703, 37, "negative height");
    EXPECT_TRUE(m->isMask());

    m->set_mask({Point(1, 1), Point(2, 2)});  // too few points: no mask
    EXPECT_FALSE(m->isMask());
    EXPECT_EQ(m->get_global_mask_rect(), nullptr);
}

TEST_F(ClipTransform, HidingAChildReachesItsAncestorsBounds) {
    auto top = Clip::create<Clip>();
    auto p = Clip::create<Clip>();
    top->addChild(p);
    auto c = sized(30, 40);
    p->addChild(c);
    expectBox(top->get_rect(), 0, 30, 0, 40, "shown");
    c->set_visible(false);
    expectBox(p->get_rect(), 0, 0, 0, 0, "parent, hidden");
    expectBox(top->get_rect(), 0, 0, 0, 0, "grandparent, hidden");
    c->set_visible(true);
    expectBox(p->get_rect(), 0, 30, 0, 40, "parent, shown again");
    expectBox(top->get_rect(), 0, 30, 0, 40, "grandparent, shown again");
}

TEST_F(ClipTransform, AGrandchildMoveReachesTheGrandparentOnlyThroughItsParentsBounds) {
    auto gp = Clip::create<Clip>();
    auto p = Clip::create<Clip>();
    auto g = at(10, 10);
    gp->addChild(p);
    p->addChild(g);
    expectBox(gp->get_rect(), 0, 10, 0, 10, "start");

    g->set_x(50);
    // The parent's box in the grandparent is still the one cached before.
    expectBox(gp->get_rect(), 0, 10, 0, 10, "grandparent before the parent is asked");
    expectBox(p->get_rect(), 0, 50, 0, 10, "parent");  // found changed: its cached box goes
    expectBox(gp->get_rect(), 0, 10, 0, 10, "grandparent, not marked again");
    p->set_alpha(0.5);  // alters nothing of the bounds
    expectBox(gp->get_rect(), 0, 10, 0, 10, "grandparent after a look-only change");
    p->set_visible(false);
    p->set_visible(true);  // marks the grandparent again
    expectBox(gp->get_rect(), 0, 50, 0, 10, "grandparent marked again");
}

TEST_F(ClipTransform, SetWidthAndHeightWorkThroughTheScales) {
    struct Case {
        double w, h, sx;
        double setW;
        double wantSx, wantWidth;
    } cases[] = {
        {50, 10, 2, 50, 1, 50},  // 50 wide at scale 2 reads 100; asking 50 gives scale 1
        {50, 10, 1, 200, 4, 200},
        {0, 10, 3, 80, 1, 0},  // no width: scale 1 whatever the value
    };
    for (const auto& c : cases) {
        auto n = sized(c.w, c.h);
        n->set_scaleX(c.sx);
        EXPECT_NEAR(n->get_width(), c.w * c.sx, kEps);
        EXPECT_EQ(n->set_width(c.setW), c.setW);
        EXPECT_NEAR(n->get_scaleX(), c.wantSx, kEps) << c.w << " " << c.setW;
        EXPECT_NEAR(n->get_width(), c.wantWidth, kEps);
    }
    auto n = sized(10, 40);
    n->set_rotation(90);  // rotation is not counted
    EXPECT_NEAR(n->get_height(), 40, kEps);
    n->set_height(20);
    EXPECT_NEAR(n->get_scaleY(), 0.5, kEps);
}

TEST_F(ClipTransform, MarkingWalksOncePerPassAndThePassSkipsCleanSubtrees) {
    auto top = Clip::create<Clip>();
    auto n = Clip::create<Clip>();
    auto kid = Clip::create<Clip>();
    auto other = Clip::create<Clip>();
    auto otherKid = Clip::create<Clip>();
    top->addChild(n);
    n->addChild(kid);
    top->addChild(other);
    other->addChild(otherKid);
    kid->get_rect();  // one pass: everything clean
    for (Clip* c : {top.get(), n.get(), kid.get(), other.get(), otherKid.get()})
        ASSERT_EQ(c->get_params_recalc(), 0);

    n->set_x(5);
    EXPECT_EQ(n->get_params_recalc(), Clip::UPDATE_ALL | Clip::UPDATE_WAS);
    EXPECT_EQ(top->get_params_recalc(), Clip::UPDATE_RECT);
    EXPECT_EQ(kid->get_params_recalc(), Clip::UPDATE_ALL);
    EXPECT_EQ(other->get_params_recalc(), 0);

    // A second change before any query walks nothing: wipe the marks of the
    // neighbours to see that they are not made again.
    ClipProbe::marks(*top) = 0;
    ClipProbe::marks(*kid) = 0;
    n->set_y(6);
    EXPECT_EQ(top->get_params_recalc(), 0);
    EXPECT_EQ(kid->get_params_recalc(), 0);

    // A query clears the marks, so the next change walks again.
    ClipProbe::marks(*top) = Clip::UPDATE_RECT;
    ClipProbe::marks(*kid) = Clip::UPDATE_ALL;
    kid->get_globalTransform();
    EXPECT_EQ(n->get_params_recalc(), 0);
    n->set_x(7);
    EXPECT_EQ(top->get_params_recalc(), Clip::UPDATE_RECT);
    EXPECT_EQ(kid->get_params_recalc(), Clip::UPDATE_ALL);

    // The pass leaves the clean branch alone: a probe written into its
    // matrix survives.
    ClipProbe::global(*other).dx = 999;
    kid->get_rect();
    EXPECT_EQ(ClipProbe::global(*other).dx, 999);
    EXPECT_NEAR(kid->get_globalTransform().dx, 7, kEps);
}

TEST_F(ClipTransform, PointAndBoxHitTests) {
    auto a = sized(10, 10);
    EXPECT_TRUE(a->hitTestPoint(10, 10));
    EXPECT_FALSE(a->hitTestPoint(10.5, 10));
    auto b = sized(10, 10);
    b->set_x(10);  // touching edges collide
    EXPECT_TRUE(a->hitTestObject(*b));
    b->set_x(10.5);
    EXPECT_FALSE(a->hitTestObject(*b));
}

TEST_F(ClipTransform, SettingAGlobalMatrixSetsPositionRotationAndScales) {
    auto parent = at(100, 50, 2, 2);
    auto n = Clip::create<Clip>();
    parent->addChild(n);
    // Root-space matrix of a node at (10, 20) in the parent, turned by 30
    // and scaled by 1.5 on both axes.
    auto probe = at(10, 20, 1.5, 1.5, 30);
    Matrix2D want;
    want.multiplyMatrixes(parent->get_globalTransform(), probe->get_globalTransform());

    n->set_globalTransform(want);
    EXPECT_NEAR(n->get_x(), 10, kEps);
    EXPECT_NEAR(n->get_y(), 20, kEps);
    EXPECT_NEAR(n->get_rotation(), 30, kEps);
    EXPECT_NEAR(n->get_scaleX(), 1.5, kEps);
    EXPECT_NEAR(n->get_scaleY(), 1.5, kEps);
    const Matrix2D& g = n->get_globalTransform();
    EXPECT_NEAR(g.dx, want.dx, kEps);
    EXPECT_NEAR(g.m12, want.m12, kEps);
}

// A change marks again when it needs more than the marks already made
// since the last pass: a move after a hide, a mask or a new drawable
// reaches the node's and its descendants' matrices.
TEST_F(ClipTransform, AMoveAfterAChangeThatMarkedLessStillMovesTheSubtree) {
    struct Case {
        const char* what;
        std::function<void(Clip&)> first;
    } cases[] = {
        {"hidden", [](Clip& n) { n.set_visible(false); }},
        {"masked", [](Clip& n) { n.setMaskRect(0, 0, 10, 10); }},
        {"given a drawable", [](Clip& n) { n.set_graphics(core::types::make<core::display::clip::Graphics>(0)); }},
    };
    for (const auto& c : cases) {
        auto top = Clip::create<Clip>();
        auto n = Clip::create<Clip>();
        auto kid = Clip::create<Clip>();
        top->addChild(n);
        n->addChild(kid);
        kid->get_globalTransform();  // everything clean
        c.first(*n);
        n->set_x(5);
        n->set_rotation(90);
        EXPECT_NEAR(n->get_globalTransform().dx, 5, kEps) << c.what;
        EXPECT_NEAR(kid->get_globalTransform().dx, 5, kEps) << c.what;
        EXPECT_NEAR(kid->get_globalTransform().m12, 1, kEps) << c.what;
    }
}

// Random changes and queries on a random tree: every global matrix read
// equals the one computed from scratch, and so does every leaf's global
// box. (A parent's bounds follow a change deep in a child's subtree only
// once the child's own bounds have been queried, by design.)
TEST_F(ClipTransform, CachedMatricesMatchAFreshComputation) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<uint32_t>(k)); };
        std::vector<Ref<Clip>> nodes{Clip::create<Clip>()};
        for (int i = 1; i < 12; ++i) {
            nodes.push_back(Clip::create<Clip>());
            nodes[pick(i)]->addChild(nodes.back());
        }
        auto snapshot = [&] {
            std::vector<double> v;
            for (const auto& n : nodes) {
                const Matrix2D& g = n->get_globalTransform();
                for (double d : {g.m11, g.m12, g.m21, g.m22, g.dx, g.dy}) v.push_back(d);
                if (n->get_numChildren() > 0) continue;
                const auto r = n->get_global_rect();
                for (double d : {r->min_x, r->min_y, r->max_x, r->max_y}) v.push_back(d);
            }
            return v;
        };
        for (int step = 0; step < 40; ++step) {
            Clip& n = *nodes[pick(static_cast<int>(nodes.size()))];
            switch (pick(8)) {
            case 0: n.set_x(pick(50)); break;
            case 1: n.set_y(pick(50)); break;
            case 2: n.set_scaleX(0.5 + pick(4)); break;
            case 3: n.set_rotation(pick(8) * 45); break;
            case 4: n.set_visible(pick(3) != 0); break;
            case 5: n.setMaskRect(-pick(5), -pick(5), 1 + pick(20), 1 + pick(20)); break;
            case 6: n.clearMask(); break;
            default: n.set_globalTransform(nodes[pick(static_cast<int>(nodes.size()))]->get_globalTransform()); break;
            }
            if (pick(3) != 0) continue;  // several changes before a query
            const std::vector<double> cached = snapshot();
            for (const auto& k : nodes) k->dropCaches();
            const std::vector<double> fresh = snapshot();
            ASSERT_EQ(cached.size(), fresh.size());
            for (size_t i = 0; i < cached.size(); ++i)
                ASSERT_NEAR(cached[i], fresh[i], 1e-6) << "seed " << seed << " step " << step << " value " << i;
        }
    }
}
