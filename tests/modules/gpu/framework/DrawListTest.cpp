// The GPU framework's kept draw list against one made from the whole tree:
// random sequences of moves (on whole pixels and off them, about 0 where
// signed zeros differ), turns, scales, alphas, hiding, blend modes, clips,
// re-parenting (within one scene and between two), re-ordering, removal,
// objects dropped for good, new regions and texts, released and disposed
// atlases and device resets, each frame's draw calls (textures, blend
// modes, clip boxes, vertices, indices) equal to those of a rebuild from
// scratch, and a frame that would differ from the last one is always
// reported as a change.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "modules/gpu/framework/Framework.h"
#include "modules/gpu/framework/Image.h"
#include "modules/gpu/framework/TextField.h"
#include "modules/gpu/framework/TextureAtlas.h"
#include "support/GpuStage.h"

namespace test_gpu_draw_list {
namespace {

using core::types::make;
using core::types::Ref;
using namespace modules::gpu::framework;

// What a frame sent.
struct Sent {
    std::vector<DrawList::Batch> batches;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int quads = 0;

    explicit Sent(const DrawList& l)
        : batches(l.batches()), vertices(l.vertices()), indices(l.indices()), quads(l.quads()) {}
    bool operator==(const Sent& o) const {
        return batches == o.batches && indices == o.indices && quads == o.quads &&
               vertices.size() == o.vertices.size() &&
               (vertices.empty() ||
                std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
    }
};

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.ready()) << window.error(); }

    support::GpuStage window{200, 200};
};

constexpr platform::BlendMode MODES[] = {platform::BlendMode::Normal, platform::BlendMode::Add,
                                         platform::BlendMode::Multiply, platform::BlendMode::Screen,
                                         platform::BlendMode::Erase};

// A random scene and a random change of it, step by step.
struct Scene {
    explicit Scene(SDL_Renderer* renderer, unsigned seed) : rng(seed) {
        gpu = make<Framework>(renderer, nullptr, 200, 200);
        gpu->start();
        for (int i = 0; i < 2; ++i) atlases.push_back(atlas());
        sprites.push_back(gpu->root());
        for (int i = 0; i < 8; ++i) {
            auto s = make<Sprite>();
            pick(sprites)->addChild(s);
            sprites.push_back(s);
        }
        for (int i = 0; i < 24; ++i) {
            Ref<DisplayNode> n;
            if (i % 8 == 7) {
                platform::TextFormat f;
                f.size = 12;
                n = make<TextField>(gpu->device(), 60, 20, "T" + std::to_string(i), f);
            } else {
                n = make<Image>(region());
            }
            n->setX(number(0, 180));
            n->setY(number(0, 180));
            pick(sprites)->addChild(n);
            leaves.push_back(n);
        }
    }

    Ref<TextureAtlas> atlas() {
        auto pixels = support::testAtlas();
        auto a = make<TextureAtlas>(make<Texture>(gpu->device(), *pixels, [pixels] { return pixels; }));
        a->addRegion("red", 0, 0, 16, 16);
        a->addRegion("blue", 20, 0, 16, 16);
        return a;
    }
    double number(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int below(int n) { return int(rng() % unsigned(n)); }
    template <class T>
    T pick(const std::vector<T>& list) {
        return list[size_t(below(int(list.size())))];
    }
    TextureRegion region() { return *pick(atlases)->getRegion(below(2) ? "red" : "blue"); }
    Ref<DisplayNode> anyNode() {
        if (below(3) == 0) return pick(sprites);
        return pick(leaves);
    }

    // A place about a pixel's edge or about 0, or anywhere.
    double place() {
        switch (below(4)) {
            case 0: return below(3) - 1 + (below(2) ? 0.5 : -0.5) * (below(2) ? 1 : 0.999);
            case 1: return number(-0.6, 0.6);
            case 2: return double(below(200) - 20);
            default: return number(-40, 200);
        }
    }

    // One random change; most often moves, as in a frame of play.
    void change() {
        if (below(3) == 0) {
            const int moves = 1 + below(12);
            for (int k = 0; k < moves; ++k) {
                Ref<DisplayNode> n = anyNode();
                if (below(2))
                    n->setX(place());
                else
                    n->setY(place());
            }
            return;
        }
        Ref<DisplayNode> n = anyNode();
        auto* s = dynamic_cast<Sprite*>(n.get());
        switch (below(19)) {
            case 0: n->setX(number(-40, 200)); break;
            case 1: n->setY(number(-40, 200)); break;
            case 2: n->setRotation(below(2) ? number(-4, 4) : below(4) * 1.5707963267948966); break;
            case 3: n->setScaleX(below(4) ? number(0.2, 3) : 0); break;
            case 4: n->setScaleY(number(0.2, 3)); break;
            case 5: n->setAlpha(below(3) ? number(0, 1) : below(2)); break;
            case 6: n->setVisible(!n->visible()); break;
            case 7: n->setBlendMode(MODES[below(5)]); break;
            case 8:
                // Re-parented (a sprite below itself is refused).
                if (n != gpu->root()) pick(sprites)->addChild(n);
                break;
            case 9:
                if (Sprite* p = n->parent()) p->setChildIndex(n, below(p->numChildren() + 1) - 1);
                break;
            case 10:
                if (n != gpu->root()) {
                    if (Sprite* p = n->parent()) p->removeChild(n);
                }
                break;
            case 11:
                if (s)
                    s->setClipRect(below(3) ? std::optional(Sprite::Rect{number(-20, 50), number(-20, 50),
                                                                          number(0, 150), number(0, 150)})
                                            : std::nullopt);
                break;
            case 12:
                if (auto* i = dynamic_cast<Image*>(n.get())) i->setRegion(region());
                if (auto* t = dynamic_cast<TextField*>(n.get())) t->setText("T" + std::to_string(below(100)));
                break;
            case 13:
                // The whole of a branch moves at once.
                for (int k = 0; k < 5; ++k) pick(leaves)->setX(number(0, 180));
                pick(sprites)->setX(number(-20, 20));
                break;
            case 15: {
                if (!textureChanges) break;
                // An atlas that no picture on the stage shows is released
                // (as the layer does), and comes back once one draws.
                const Ref<TextureAtlas> a = pick(atlases);
                bool shown = false;
                for (const auto& l : leaves) {
                    auto* i = dynamic_cast<Image*>(l.get());
                    shown = shown || (i && i->onStage() && i->region().texture == a->texture());
                }
                if (!shown) a->texture()->evict();
                break;
            }
            case 16: {
                // A picture dropped for good, a new one elsewhere.
                const size_t k = size_t(below(int(leaves.size())));
                if (Sprite* p = leaves[k]->parent()) p->removeChild(leaves[k]);
                leaves[k] = make<Image>(region());
                leaves[k]->setX(place());
                pick(sprites)->addChild(leaves[k]);
                break;
            }
            case 17:
                // A whole branch turned back upright, or its alpha changed
                // without reaching 0.
                if (below(2))
                    n->setRotation(0);
                else
                    n->setAlpha(number(0.1, 1));
                break;
            case 18:
                // A frame of play: a sprite and pictures step by whole
                // pixels, those under the sprite with it.
            {
                const Ref<Sprite> s2 = pick(sprites);
                s2->setX(std::round(s2->x()) + below(5) - 2);
                for (int k = 0; k < 4; ++k) {
                    const Ref<DisplayNode> l = pick(leaves);
                    l->setY(std::round(l->y()) + below(3) - 1);
                }
                break;
            }
            case 14:
                if (!textureChanges) {
                    gpu->setBackdrop(below(2) ? 0xFFFFFF : 0x336699);
                } else if (below(8) == 0) {
                    gpu->device()->restore();
                } else if (below(8) == 0) {
                    // An atlas released: its pictures draw nothing; new
                    // ones come from one made again.
                    const size_t k = size_t(below(int(atlases.size())));
                    atlases[k]->dispose();
                    atlases[k] = atlas();
                } else {
                    gpu->setBackdrop(below(2) ? 0xFFFFFF : 0x336699);
                }
                break;
        }
    }

    std::mt19937 rng;
    // Atlases released, disposed of and made again, device resets (a
    // texture belongs to its scene's device: not where objects of one
    // scene draw in another).
    bool textureChanges = true;
    Ref<Framework> gpu;
    std::vector<Ref<TextureAtlas>> atlases;
    std::vector<Ref<Sprite>> sprites;
    std::vector<Ref<DisplayNode>> leaves;
};

TEST_F(DrawListTest, EachFrameSendsWhatARebuildFromTheWholeTreeSends) {
    SDL_Renderer* renderer = window.stage().renderer();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Scene scene(renderer, seed);
        Framework& gpu = *scene.gpu;
        gpu.render();
        Sent last(gpu.drawList());
        for (int step = 0; step < 30; ++step) {
            const int changes = 1 + scene.below(3);
            for (int k = 0; k < changes; ++k) scene.change();
            const bool changed = gpu.changed();
            gpu.render();
            const Sent kept(gpu.drawList());
            EXPECT_FALSE(gpu.changed());
            gpu.rebuildDrawList();
            gpu.render();
            const Sent scratch(gpu.drawList());
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(kept == scratch) << "seed " << seed << " step " << step;
            ASSERT_TRUE(changed || scratch == last) << "a change went unseen: seed " << seed << " step " << step;
            last = scratch;
        }
    }
}

// Objects go back and forth between two scenes (each holding its records
// in its own list), one of which ends while its objects live on; they then
// join the other.
TEST_F(DrawListTest, ObjectsMovedBetweenTwoScenesDrawWhatARebuildDraws) {
    SDL_Renderer* renderer = window.stage().renderer();
    for (unsigned seed = 1; seed <= 100; ++seed) {
        Scene a(renderer, seed), b(renderer, seed + 1000);
        a.textureChanges = b.textureChanges = false;
        for (int step = 0; step < 20; ++step) {
            for (int k = 0; k < 1 + a.below(3); ++k) {
                Scene& from = a.below(2) ? a : b;
                Scene& to = &from == &a ? b : a;
                const Ref<DisplayNode> n = from.anyNode();
                if (a.below(3) == 0 && n != from.gpu->root()) to.pick(to.sprites)->addChild(n);
                n->setX(from.place());
                from.change();
            }
            for (Scene* s : {&a, &b}) {
                Framework& gpu = *s->gpu;
                const bool changed = gpu.changed();
                const Sent before(gpu.drawList());
                gpu.render();
                const Sent kept(gpu.drawList());
                gpu.rebuildDrawList();
                gpu.render();
                SDL_RenderFlush(renderer);
                const Sent scratch(gpu.drawList());
                ASSERT_TRUE(kept == scratch) << "seed " << seed << " step " << step;
                ASSERT_TRUE(changed || kept == before) << "a change went unseen: seed " << seed << " step " << step;
            }
        }
        // The first scene ends; what it held and the second scene live on.
        b.gpu->render();
        const std::vector<Ref<DisplayNode>> held = a.leaves;
        for (const auto& n : held) {
            if (Sprite* p = n->parent()) p->removeChild(n);
        }
        a = Scene(renderer, seed + 2000);
        for (const auto& n : held) n->setX(b.place());
        b.gpu->render();
        for (const auto& n : held) {
            b.pick(b.sprites)->addChild(n);
            n->setY(b.place());
        }
        b.gpu->render();
        for (const auto& n : held) n->setX(b.place());
        b.gpu->render();
        const Sent kept2(b.gpu->drawList());
        b.gpu->rebuildDrawList();
        b.gpu->render();
        ASSERT_TRUE(kept2 == Sent(b.gpu->drawList())) << "seed " << seed;
    }
}

}  // namespace
}  // namespace test_gpu_draw_list
