#pragma once
// Draws one frame of the GPU scene as batched textured quads: consecutive
// quads of one texture, one blend mode and one clip go to the device in
// a single draw call (SDL_RenderGeometry). Quads come in paint order, so
// pictures of one atlas that follow each other share a call.

#include <SDL.h>

#include <vector>

#include "modules/gpu/framework/Affine.h"
#include "modules/gpu/framework/Texture.h"
#include "platform/BlendMode.h"

namespace modules::gpu::framework {

// A quad's vertices as last made for one object, with what they were made
// from: queued again as they stand while the object is drawn with the same
// texture, region, transform, alpha and tint, so that a still object costs
// a copy of its vertices.
struct QuadCache {
    struct Key {
        SDL_Texture* texture = nullptr;
        int texW = 0, texH = 0;
        double sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        Affine m;
        double alpha = 0;
        uint32_t tint = 0;
        bool operator==(const Key&) const = default;
    };
    bool valid = false;
    Key key;
    // nx x ny vertices, row after row; none when the quad shows nothing.
    int nx = 0, ny = 0;
    SDL_Vertex vertices[16];
};

class Painter {
public:
    // The vertex and index lists, kept from frame to frame by their owner so
    // that a frame allocates nothing once they have grown.
    // They also keep what the last frame sent, draw call by draw call, so
    // that an unchanged scene can be sent again without being walked.
    struct Box {
        int x0, y0, x1, y1;
    };
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        Box clip;
        int firstVertex, vertexCount, firstIndex, indexCount;
    };
    struct Buffers {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_Vertex> sentVertices;
        std::vector<int> sentIndices;
        std::vector<Batch> sent;
        int sentQuads = 0;
    };
    // Sends again what the buffers' last frame sent; returns the draw calls.
    static int resend(SDL_Renderer* renderer, const Buffers& buffers);

    // Draws into the renderer's whole output, clipped to the box
    // (x0, y0)-(x1, y1) in device pixels; with `buffers`, builds its lists
    // there.
    Painter(SDL_Renderer* renderer, int x0, int y0, int x1, int y1, Buffers* buffers = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Queues the region (sx, sy, sw, sh) of the texture (texW x texH
    // pixels) shown over (0, 0)-(w, h) of the space that `m` maps to device
    // pixels, at the alpha (premultiplied colours).
    // `tint` (0xRRGGBB) multiplies the texture's colour.
    void quad(SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw, double sh, double w, double h,
              const Affine& m, double alpha, SDL_BlendMode blend, uint32_t tint = 0xFFFFFF,
              QuadCache* cache = nullptr);
    // The same for a region of a texture drawn in a blend mode of the scene:
    // "erase" shows the backdrop through as far as the picture is opaque,
    // whatever lies below.
    // With `cache`, the quad made for it last time is reused when it still
    // holds.
    void picture(Texture& texture, double sx, double sy, double sw, double sh, double w, double h, const Affine& m,
                 double alpha, platform::BlendMode mode, QuadCache* cache = nullptr);

    // The colour under everything (0xRRGGBB), which "erase" shows.
    void setBackdrop(uint32_t rgb) { backdrop_ = rgb & 0xFFFFFFu; }

    // Narrows the clip to the box in device pixels (rounded to whole
    // pixels), within the clip in force. False, with nothing pushed, when
    // nothing of it is left.
    bool pushClip(double x0, double y0, double x1, double y1);
    void popClip();

    // Sends what is queued before the texture changes hands (destroyed or
    // replaced while a batch may hold it).
    void flushIfUsing(const Texture& texture) {
        if (texture.uses(texture_)) flush();
    }

    // Sends the last batch and takes the clip off the renderer.
    void finish();

    int drawCalls() const { return draw_calls_; }
    int quads() const { return quads_; }

private:
    void flush();
    void useClip(const Box& box);
    // Makes the quad's vertices into `out` (none when it shows nothing).
    static void make(const QuadCache::Key& k, QuadCache& out);
    // Appends the vertices and their triangles to the batch.
    void queue(const QuadCache& q);

    SDL_Renderer* renderer_;
    Buffers own_;
    Buffers& buffers_;
    std::vector<SDL_Vertex>& vertices_;
    std::vector<int>& indices_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
    uint32_t backdrop_ = 0;
    std::vector<Box> clips_;
    Box applied_{0, 0, 0, 0};
    bool clip_set_ = false;
    int draw_calls_ = 0;
    int quads_ = 0;
    bool finished_ = false;
};

}  // namespace modules::gpu::framework
