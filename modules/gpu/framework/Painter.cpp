/*
 * Turns textured rectangles, given in paint order, into as few device draw calls as their order
 * allows. Each one becomes a small vertex grid, fresh or from the caller's cache, and joins the
 * pending batch; a change of texture, blend mode or clip sends that batch first, since one draw
 * call has just one of each. Every batch sent is also copied into the buffers, so a later frame
 * can replay it without a painter. Clips nest as a stack whose bottom is the box given at
 * construction. Finishing sends the last batch, so nothing may be queued after it.
 */
#include "modules/gpu/framework/Painter.h"

#include <algorithm>
#include <cmath>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/BlendModes.h"

namespace modules::gpu::framework {

// With no buffers given, the references bind to the painter's own, which are declared before them
// and so already exist. Buffers passed in must outlive the painter, as its destructor still writes
// to them. The last frame's record is dropped here, so a replay must come before a new painter on
// the same buffers.
Painter::Painter(SDL_Renderer* renderer, int x0, int y0, int x1, int y1, Buffers* buffers)
    : renderer_(renderer),
      buffers_(buffers ? *buffers : own_),
      vertices_(buffers_.vertices),
      indices_(buffers_.indices) {
    vertices_.clear();
    indices_.clear();
    buffers_.sentVertices.clear();
    buffers_.sentIndices.clear();
    buffers_.sent.clear();
    buffers_.sentQuads = 0;
    vertices_.reserve(4 * 256);
    indices_.reserve(6 * 256);
    // The far corner is held at or past the near one, so a reversed box becomes empty rather than
    // negative in size.
    clips_.push_back({x0, y0, std::max(x0, x1), std::max(y0, y1)});
    useClip(clips_.back());
}

Painter::~Painter() { finish(); }

void Painter::useClip(const Box& box) {
    // The same box again keeps the batch going.
    if (clip_set_ && box.x0 == applied_.x0 && box.y0 == applied_.y0 && box.x1 == applied_.x1 &&
        box.y1 == applied_.y1)
        return;
    // Quads already queued were meant for the old clip, so they go out before the renderer's
    // changes.
    flush();
    applied_ = box;
    clip_set_ = true;
    SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::flush() {
    if (indices_.empty()) return;
    if (SDL_SetTextureBlendMode(texture_, blend_) != 0) TRACE("GPU layer: blend mode refused: ", SDL_GetError());
    if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0)
        TRACE("GPU layer: draw failed: ", SDL_GetError());
    ++draw_calls_;
    auto& b = buffers_;
    // The starts are taken before the lists are appended to. Indices stay relative to their own
    // batch's first vertex, which is why a replay offsets the vertex pointer and leaves them as
    // they are.
    b.sent.push_back({texture_, blend_, applied_, int(b.sentVertices.size()), int(vertices_.size()),
                      int(b.sentIndices.size()), int(indices_.size())});
    b.sentVertices.insert(b.sentVertices.end(), vertices_.begin(), vertices_.end());
    b.sentIndices.insert(b.sentIndices.end(), indices_.begin(), indices_.end());
    vertices_.clear();
    indices_.clear();
}

// The recorded textures must still exist. The clip is set just where it differs from the batch
// before.
int Painter::resend(SDL_Renderer* renderer, const Buffers& b) {
    bool clipSet = false;
    Box clip{0, 0, 0, 0};
    for (const Batch& batch : b.sent) {
        const Box& c = batch.clip;
        if (!clipSet || c.x0 != clip.x0 || c.y0 != clip.y0 || c.x1 != clip.x1 || c.y1 != clip.y1) {
            SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            SDL_RenderSetClipRect(renderer, &r);
            clip = c;
            clipSet = true;
        }
        // The blend mode belongs to the texture, so a texture used in two modes holds the later
        // one and must be set again for each batch.
        SDL_SetTextureBlendMode(batch.texture, batch.blend);
        if (SDL_RenderGeometry(renderer, batch.texture, b.sentVertices.data() + batch.firstVertex,
                               batch.vertexCount, b.sentIndices.data() + batch.firstIndex, batch.indexCount) != 0)
            TRACE("GPU layer: draw failed: ", SDL_GetError());
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return int(b.sent.size());
}

void Painter::quad(SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw, double sh, double w,
                   double h, const Affine& m, double alpha, SDL_BlendMode blend, uint32_t tint, QuadCache* cache) {
    // Written as !(w > 0) so that NaN is turned away along with zero and negative sizes.
    if (!texture || texW <= 0 || texH <= 0 || !(w > 0) || !(h > 0) || !(sw > 0) || !(sh > 0)) return;
    if (texture != texture_ || blend != blend_) {
        flush();
        texture_ = texture;
        blend_ = blend;
    }
    // The blend mode is left out because the vertices don't depend on it; a change of mode alone
    // still reuses the cached quad.
    const QuadCache::Key key{texture, texW, texH, sx, sy, sw, sh, w, h, m, alpha, tint};
    if (cache) {
        if (!cache->valid || !(cache->key == key)) {
            make(key, *cache);
            cache->key = key;
            cache->valid = true;
        }
        queue(*cache);
        return;
    }
    QuadCache made;
    make(key, made);
    queue(made);
}

void Painter::make(const QuadCache::Key& k, QuadCache& out) {
    out.nx = out.ny = 0;
    const double w = k.w, h = k.h, sw = k.sw, sh = k.sh;
    const Affine& m = k.m;
    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(k.alpha, 0.0, 1.0) * 255));
    const uint32_t tint = k.tint;
    // Colours are premultiplied, so each tint channel is scaled by the alpha and rounded: channel
    // 128 at alpha 128 gives (16384 + 127) / 255 = 64.
    auto tinted = [a, tint](int shift) { return Uint8((((tint >> shift) & 0xFF) * a + 127) / 255); };
    const SDL_Color colour = tint == 0xFFFFFF ? SDL_Color{a, a, a, a} : SDL_Color{tinted(16), tinted(8), tinted(0), a};

    // Along each axis: the places (in the object's space) and texture
    // coordinates of the quad's edges. Magnified, the half texel at each
    // edge keeps the edge texel's colour, as if the region were padded with
    // its own edge: the pixels around the region in the atlas never bleed in.
    double xs[4], us[4], ys[4], vs[4];
    // With a 10-texel span from 30 shown over 20 units at two pixels per texel, half is 1: places
    // 0, 1, 19, 20 take texels 30.5, 30.5, 39.5, 39.5. A span under one texel has no room for two
    // half texels and keeps plain edges.
    auto axis = [](double len, double s0, double sl, double pixelsPerTexel, double* at, double* tex) {
        if (pixelsPerTexel > 1 && sl >= 1) {
            const double half = 0.5 * len / sl;
            at[0] = 0, at[1] = half, at[2] = len - half, at[3] = len;
            tex[0] = tex[1] = s0 + 0.5;
            tex[2] = tex[3] = s0 + sl - 0.5;
            return 4;
        }
        at[0] = 0, at[1] = len;
        tex[0] = s0, tex[1] = s0 + sl;
        return 2;
    };
    // The length of the mapped unit vector gives the scale even when the quad is turned.
    const int nx = axis(w, k.sx, sw, std::hypot(m.a, m.b) * w / sw, xs, us);
    const int ny = axis(h, k.sy, sh, std::hypot(m.c, m.d) * h / sh, ys, vs);

    // Not turned: on whole pixels, as the native display list draws it.
    const bool upright = m.b == 0 && m.c == 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (upright) {
        // Both edges are rounded, not the origin and the size, so neighbours sharing an edge meet
        // without a gap. From 10.4 to 30.7 becomes 10 to 31; from 10.1 to 10.4 collapses and
        // leaves the quad empty.
        x0 = std::round(m.tx), x1 = std::round(m.a * w + m.tx);
        y0 = std::round(m.ty), y1 = std::round(m.d * h + m.ty);
        if (x0 == x1 || y0 == y1) return;
    }
    SDL_Vertex* v = out.vertices;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            double px, py;
            if (upright) {
                px = x0 + (x1 - x0) * (xs[i] / w);
                py = y0 + (y1 - y0) * (ys[j] / h);
            } else {
                m.apply(xs[i], ys[j], px, py);
            }
            *v++ = SDL_Vertex{{float(px), float(py)}, colour, {float(us[i] / k.texW), float(vs[j] / k.texH)}};
        }
    }
    out.nx = nx;
    out.ny = ny;
}

void Painter::queue(const QuadCache& q) {
    if (q.nx == 0) return;
    const int nx = q.nx, ny = q.ny, base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), q.vertices, q.vertices + nx * ny);
    const size_t at = indices_.size();
    // Six indices per grid cell: a plain 2 x 2 quad takes 6, a 4 x 4 one takes 54, yet either
    // counts as one quad.
    indices_.resize(at + size_t(6 * (nx - 1) * (ny - 1)));
    int* out = indices_.data() + at;
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            const int k = base + j * nx + i;
            *out++ = k, *out++ = k + 1, *out++ = k + nx + 1;
            *out++ = k, *out++ = k + nx + 1, *out++ = k + nx;
        }
    }
    ++quads_;
}

// For "erase", the silhouette is drawn in normal mode tinted with the backdrop; without one, the
// texture itself is drawn in the erase mode. Texture and tint are in the cache key, so switching
// modes never reuses the wrong vertices.
void Painter::picture(Texture& t, double sx, double sy, double sw, double sh, double w, double h, const Affine& m,
                      double alpha, platform::BlendMode mode, QuadCache* cache) {
    if (mode == platform::BlendMode::Erase) {
        if (SDL_Texture* s = t.silhouette()) {
            quad(s, t.width(), t.height(), sx, sy, sw, sh, w, h, m, alpha, BlendModes::toSdl(platform::BlendMode::Normal),
                 backdrop_, cache);
            return;
        }
    }
    quad(t.sdl(), t.width(), t.height(), sx, sy, sw, sh, w, h, m, alpha, BlendModes::toSdl(mode), 0xFFFFFF, cache);
}

bool Painter::pushClip(double x0, double y0, double x1, double y1) {
    const Box& outer = clips_.back();
    Box b{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    // An empty box at the origin stays empty after the intersection below, so a non-finite edge
    // ends in false.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) b = {0, 0, 0, 0};
    b.x0 = std::max(b.x0, outer.x0);
    b.y0 = std::max(b.y0, outer.y0);
    b.x1 = std::min(b.x1, outer.x1);
    b.y1 = std::min(b.y1, outer.y1);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return false;
    // The reference to the outer clip may dangle once the stack grows, so it isn't read past here.
    // After a false return the caller must not pop, or it would remove an enclosing clip.
    clips_.push_back(b);
    useClip(b);
    return true;
}

void Painter::popClip() {
    // The bottom box stays, so there is always a clip to return to.
    if (clips_.size() <= 1) return;
    clips_.pop_back();
    useClip(clips_.back());
}

// Runs once, whether called directly or by the destructor. The flush comes before the clip is
// lifted, so the last batch is still clipped.
void Painter::finish() {
    if (finished_) return;
    finished_ = true;
    flush();
    buffers_.sentQuads = quads_;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace modules::gpu::framework
