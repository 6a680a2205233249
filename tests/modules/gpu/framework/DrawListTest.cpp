// The GPU framework's kept draw list against one made from the whole tree:
// random sequences of moves, turns, scales, alphas, hiding, blend modes,
// clips, re-parenting, re-ordering, removal, released atlases and device
// resets, each frame's draw calls (textures, blend modes, clip boxes,
// vertices, indices) equal to those of a rebuild from scratch, and a frame
// that would differ from the last one is always reported as a change.

#include <gtest/gtest.h>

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

    // One random change.
    void change() {
        Ref<DisplayNode> n = anyNode();
        auto* s = dynamic_cast<Sprite*>(n.get());
        switch (below(15)) {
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
            case 14:
                if (below(8) == 0) {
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

}  // namespace
}  // namespace test_gpu_draw_list
