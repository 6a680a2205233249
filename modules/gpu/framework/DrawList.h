#pragma once
// What the GPU scene draws, kept from frame to frame as a flat list: one
// item per picture in paint order (the last drawn on top), each holding its
// texture, blend mode, clip box and transformed quad. The scene's objects
// write their own items (an object knows its place in the list) and only
// when they or an object above them changed; which objects are in the list
// and in what order is rebuilt from the whole tree when that changes.
//
// A frame is then one linear pass over the items: consecutive quads of one
// texture, one blend mode and one clip go to the device in a single draw
// call (SDL_RenderGeometry), so pictures of one atlas that follow each
// other share a call. The pass keeps what it sent, so that an unchanged
// scene is sent again without being walked or batched.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "modules/gpu/framework/Affine.h"
#include "modules/gpu/framework/Texture.h"
#include "platform/BlendMode.h"

namespace modules::gpu::framework {

// A box in device pixels, (x0, y0) to (x1, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box&) const = default;
};

// What an object's parent hands down: the map of the parent's space to
// device pixels, the alpha and blend mode in force, the clip box, and
// whether anything under it can show (false once the alpha or the clip
// leaves nothing).
struct DrawState {
    Affine m;
    double alpha = 1;
    platform::BlendMode blend = platform::BlendMode::Normal;
    Box clip;
    bool shows = true;
};

// One picture's quad: nx x ny vertices, row after row; none (nx 0) when it
// shows nothing.
struct DrawItem {
    // Made empty; the vertices are left unset until it is made.
    DrawItem() {}

    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Box clip;
    int nx = 0, ny = 0;
    SDL_Vertex vertices[16];

    void clear() { nx = ny = 0; }
    bool operator==(const DrawItem& o) const;
};

class DrawList {
public:
    // One draw call of the last pass.
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        Box clip;
        int firstVertex, vertexCount, firstIndex, indexCount;
        bool operator==(const Batch&) const = default;
    };

    // A rebuild empties the list: the walk that follows adds every item in
    // paint order. Otherwise the walk rewrites the items of what changed.
    void begin(bool rebuild) {
        rebuilding_ = rebuild;
        if (rebuild) items_.clear();
    }
    bool rebuilding() const { return rebuilding_; }
    // The item at `slot`; while rebuilding, a new item at the end, whose
    // place goes into `slot`.
    DrawItem& item(int& slot) {
        if (rebuilding_) {
            slot = static_cast<int>(items_.size());
            items_.emplace_back();
        } else if (slot < 0 || slot >= static_cast<int>(items_.size())) {
            // An object the list does not hold writes nowhere visible.
            spare_.clear();
            return spare_;
        }
        return items_[slot];
    }

    // The colour under everything (0xRRGGBB), which "erase" shows.
    void setBackdrop(uint32_t rgb) { backdrop_ = rgb & 0xFFFFFFu; }
    uint32_t backdrop() const { return backdrop_; }

    // Makes the item the region (sx, sy, sw, sh) of the texture shown over
    // (0, 0)-(w, h) of the space that `m` maps to device pixels, at the
    // alpha (premultiplied colours), in a blend mode of the scene, clipped
    // to the box: "erase" shows the backdrop through as far as the picture
    // is opaque, whatever lies below.
    void picture(DrawItem& item, Texture& texture, double sx, double sy, double sw, double sh, double w, double h,
                 const Affine& m, double alpha, platform::BlendMode mode, const Box& clip) const;

    // Batches the items into draw calls.
    void build();
    // Sends the batches made last; returns the draw calls.
    int submit(SDL_Renderer* renderer) const;

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int quads() const { return quads_; }

private:
    // The quad of a texture of texW x texH pixels; `tint` (0xRRGGBB)
    // multiplies the texture's colour.
    static void make(DrawItem& item, SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw,
                     double sh, double w, double h, const Affine& m, double alpha, SDL_BlendMode blend,
                     uint32_t tint, const Box& clip);

    std::vector<DrawItem> items_;
    DrawItem spare_;
    bool rebuilding_ = false;
    uint32_t backdrop_ = 0;
    std::vector<Batch> batches_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int quads_ = 0;
};

}  // namespace modules::gpu::framework
