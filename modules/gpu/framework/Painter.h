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

class Painter {
public:
    // Draws into the renderer's whole output, clipped to the box
    // (x0, y0)-(x1, y1) in device pixels.
    Painter(SDL_Renderer* renderer, int x0, int y0, int x1, int y1);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Queues the region (sx, sy, sw, sh) of the texture (texW x texH
    // pixels) shown over (0, 0)-(w, h) of the space that `m` maps to device
    // pixels, at the alpha (premultiplied colours).
    // `tint` (0xRRGGBB) multiplies the texture's colour.
    void quad(SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw, double sh, double w, double h,
              const Affine& m, double alpha, SDL_BlendMode blend, uint32_t tint = 0xFFFFFF);
    // The same for a region of a texture drawn in a blend mode of the scene:
    // "erase" shows the backdrop through as far as the picture is opaque,
    // whatever lies below.
    void picture(Texture& texture, double sx, double sy, double sw, double sh, double w, double h, const Affine& m,
                 double alpha, platform::BlendMode mode);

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
    struct Box {
        int x0, y0, x1, y1;
    };
    void flush();
    void useClip(const Box& box);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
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
