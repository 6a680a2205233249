#include "modules/gpu/framework/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/BlendModes.h"

namespace modules::gpu::framework {

bool DrawItem::operator==(const DrawItem& o) const {
    if (nx != o.nx || ny != o.ny) return false;
    if (nx == 0) return true;
    return texture == o.texture && blend == o.blend && clip == o.clip &&
           std::memcmp(vertices, o.vertices, sizeof(SDL_Vertex) * size_t(nx * ny)) == 0;
}

void DrawList::picture(DrawItem& item, Texture& t, double sx, double sy, double sw, double sh, double w, double h,
                       const Affine& m, double alpha, platform::BlendMode mode, const Box& clip) const {
    if (mode == platform::BlendMode::Erase) {
        if (SDL_Texture* s = t.silhouette()) {
            make(item, s, t.width(), t.height(), sx, sy, sw, sh, w, h, m, alpha,
                 BlendModes::toSdl(platform::BlendMode::Normal), backdrop_, clip);
            return;
        }
    }
    make(item, t.sdl(), t.width(), t.height(), sx, sy, sw, sh, w, h, m, alpha, BlendModes::toSdl(mode), 0xFFFFFF,
         clip);
}

void DrawList::make(DrawItem& out, SDL_Texture* texture, int texW, int texH, double sx, double sy, double sw,
                    double sh, double w, double h, const Affine& m, double alpha, SDL_BlendMode blend, uint32_t tint,
                    const Box& clip) {
    out.clear();
    if (!texture || texW <= 0 || texH <= 0 || !(w > 0) || !(h > 0) || !(sw > 0) || !(sh > 0)) return;
    out.texture = texture;
    out.blend = blend;
    out.clip = clip;
    const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    auto tinted = [a, tint](int shift) { return Uint8((((tint >> shift) & 0xFF) * a + 127) / 255); };
    const SDL_Color colour = tint == 0xFFFFFF ? SDL_Color{a, a, a, a} : SDL_Color{tinted(16), tinted(8), tinted(0), a};

    // Along each axis: the places (in the object's space) and texture
    // coordinates of the quad's edges. Magnified, the half texel at each
    // edge keeps the edge texel's colour, as if the region were padded with
    // its own edge: the pixels around the region in the atlas never bleed in.
    double xs[4], us[4], ys[4], vs[4];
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
    // An axis's length; exact (and quick) when the map is upright.
    auto length = [](double p, double q) { return q == 0 ? std::fabs(p) : std::hypot(p, q); };
    const int nx = axis(w, sx, sw, length(m.a, m.b) * w / sw, xs, us);
    const int ny = axis(h, sy, sh, length(m.d, m.c) * h / sh, ys, vs);

    // Not turned: on whole pixels, as the native display list draws it.
    const bool upright = m.b == 0 && m.c == 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (upright) {
        x0 = std::round(m.tx), x1 = std::round(m.a * w + m.tx);
        y0 = std::round(m.ty), y1 = std::round(m.d * h + m.ty);
        if (x0 == x1 || y0 == y1) return;
    }
    // Each edge's share of the quad and texture coordinate, once per axis.
    float u[4], vt[4];
    double fx[4], fy[4];
    for (int i = 0; i < nx; ++i) fx[i] = xs[i] / w, u[i] = float(us[i] / texW);
    for (int j = 0; j < ny; ++j) fy[j] = ys[j] / h, vt[j] = float(vs[j] / texH);
    SDL_Vertex* v = out.vertices;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            double px, py;
            if (upright) {
                px = x0 + (x1 - x0) * fx[i];
                py = y0 + (y1 - y0) * fy[j];
            } else {
                m.apply(xs[i], ys[j], px, py);
            }
            *v++ = SDL_Vertex{{float(px), float(py)}, colour, {u[i], vt[j]}};
        }
    }
    out.nx = nx;
    out.ny = ny;
}

void DrawList::build() {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    quads_ = 0;
    Batch* open = nullptr;
    for (const DrawItem& q : items_) {
        if (q.nx == 0) continue;
        if (!open || q.texture != open->texture || q.blend != open->blend || !(q.clip == open->clip)) {
            batches_.push_back({q.texture, q.blend, q.clip, int(vertices_.size()), 0, int(indices_.size()), 0});
            open = &batches_.back();
        }
        const int nx = q.nx, ny = q.ny, base = open->vertexCount;
        vertices_.insert(vertices_.end(), q.vertices, q.vertices + nx * ny);
        open->vertexCount += nx * ny;
        const size_t at = indices_.size();
        const int count = 6 * (nx - 1) * (ny - 1);
        indices_.resize(at + size_t(count));
        int* out = indices_.data() + at;
        for (int j = 0; j + 1 < ny; ++j) {
            for (int i = 0; i + 1 < nx; ++i) {
                const int k = base + j * nx + i;
                *out++ = k, *out++ = k + 1, *out++ = k + nx + 1;
                *out++ = k, *out++ = k + nx + 1, *out++ = k + nx;
            }
        }
        open->indexCount += count;
        ++quads_;
    }
}

int DrawList::submit(SDL_Renderer* renderer) const {
    bool clipSet = false;
    Box clip;
    for (const Batch& batch : batches_) {
        const Box& c = batch.clip;
        if (!clipSet || !(c == clip)) {
            SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            SDL_RenderSetClipRect(renderer, &r);
            clip = c;
            clipSet = true;
        }
        if (SDL_SetTextureBlendMode(batch.texture, batch.blend) != 0)
            TRACE("GPU layer: blend mode refused: ", SDL_GetError());
        if (SDL_RenderGeometry(renderer, batch.texture, vertices_.data() + batch.firstVertex, batch.vertexCount,
                               indices_.data() + batch.firstIndex, batch.indexCount) != 0)
            TRACE("GPU layer: draw failed: ", SDL_GetError());
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return int(batches_.size());
}

}  // namespace modules::gpu::framework
