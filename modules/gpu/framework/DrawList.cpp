#include "modules/gpu/framework/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/utils/Trace.h"
#include "modules/gpu/framework/BlendModes.h"
#include "modules/gpu/framework/DisplayNode.h"

namespace modules::gpu::framework {

DrawList::~DrawList() { unlink(); }

void DrawList::unlink() {
    for (size_t k = 0; k < records_.size(); ++k) {
        DisplayNode* n = records_[k].node;
        if (n && n->list_ == this && n->record_ == int(k)) n->list_ = nullptr, n->record_ = -1;
    }
}

void DrawList::begin(const DrawState& top) {
    unlink();
    records_.clear();
    marks_.clear();
    parents_.clear();
    items_.clear();
    top_ = top;
    top_.from = -1;
    rebuilding_ = true;
}

void DrawList::end() {
    rebuilding_ = false;
    build();
}

int DrawList::add(DisplayNode& node, Placement::Kind kind, const DrawState& parent) {
    const int at = int(records_.size());
    Placement& r = records_.emplace_back();
    marks_.push_back(0);
    parents_.push_back(parent.from);
    r.kind = kind;
    r.parent = parent.from;
    if (kind != Placement::SPRITE) {
        r.item = int(items_.size());
        items_.emplace_back();
    }
    // An object holds one record: one it held in another list goes.
    if (node.list_ && node.list_ != this) node.list_->forget(node.record_);
    node.list_ = this;
    node.record_ = at;
    r.node = &node;
    node.describe(r);
    redraw(at, parent);
    return at;
}

namespace {

// Within this, `nearest` is exact and a whole number's sums with others
// are.
constexpr double NEAR = 1e15;

// std::round (halves away from 0, the sign kept) for a number within NEAR,
// without a call.
[[gnu::always_inline]] inline double nearest(double v) {
    double t = double(static_cast<long long>(v));
    const double f = v - t;
    if (f >= 0.5)
        t += 1;
    else if (f <= -0.5)
        t -= 1;
    return std::copysign(t, v);
}

// The edges along one axis of an upright quad from e0 to e1, on the whole
// pixels that `make` puts them on, as it reckons them (the same sums,
// signed zeros alike); false when far off or nothing is left to show
// (made in full).
[[gnu::always_inline]] inline bool edges(double e0, double e1, float& p0, float& p1) {
    if (!((std::fabs(e0) < NEAR) & (std::fabs(e1) < NEAR))) return false;
    const double a = nearest(e0), b = nearest(e1);
    if (a == b) return false;
    p0 = float(a + (b - a) * 0.0);
    p1 = float(a + (b - a) * 1.0);
    return true;
}

// Bit for bit the same number (signed zeros apart).
[[gnu::always_inline]] inline bool same(double p, double q) {
    return std::bit_cast<uint64_t>(p) == std::bit_cast<uint64_t>(q);
}

}  // namespace

// Whether the upright quad of `r`'s region under `m` stands on the whole
// pixels that `make` puts it on: if so its corners go there, in its item
// and among the vertices sent, and its state takes the new translation.
// Along an axis whose translation did not change, its scale and size the
// same, the corners stand where they stood: only the other axis is
// reckoned and written.
[[gnu::always_inline]] inline bool DrawList::corners(Placement& r, DrawItem& item, const Affine& m) {
    const bool alongX = !same(m.tx, r.state.m.tx), alongY = !same(m.ty, r.state.m.ty);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (alongX && !edges(m.tx, m.a * r.rw + m.tx, x0, x1)) return false;
    if (alongY && !edges(m.ty, m.d * r.rh + m.ty, y0, y1)) return false;
    // Field by field, here and among the vertices sent: a block copy of so
    // little costs more than it moves.
    SDL_Vertex* const to[2] = {item.vertices, relaid_ ? nullptr : vertices_.data() + item.sent};
    for (SDL_Vertex* v : to) {
        if (!v) continue;
        if (alongX) v[0].position.x = x0, v[1].position.x = x1, v[2].position.x = x0, v[3].position.x = x1;
        if (alongY) v[0].position.y = y0, v[1].position.y = y0, v[2].position.y = y1, v[3].position.y = y1;
    }
    r.state.m.tx = m.tx;
    r.state.m.ty = m.ty;
    return true;
}

[[gnu::always_inline]] inline void DrawList::under(Placement& r, const DrawState& parent, DrawState& s) {
    if (r.local_dirty) {
        r.local = Affine::place(r.x, r.y, r.scale_x, r.scale_y, r.rotation);
        r.local_dirty = false;
    }
    s.alpha = parent.alpha * std::clamp(r.alpha, 0.0, 1.0);
    s.m = parent.m * r.local;
    s.blend = r.has_blend ? r.blend : parent.blend;
    s.clip = parent.clip;
    s.shows = parent.shows && s.alpha > 0;
}

[[gnu::always_inline]] inline bool DrawList::moved(Placement& r, DrawItem& item, const DrawState& s,
                                                   const Texture* t) {
    // Upright then and now, at the same scale, alpha, mode and clip, a
    // plain quad of the same texture: only its corners move (the tests
    // all made, without a branch each).
    const Affine& m = s.m;
    const DrawState& was = r.state;
    const bool same = (item.nx == 2) & (item.ny == 2) & (m.b == 0) & (m.c == 0) & (was.m.b == 0) & (was.m.c == 0) &
                      (m.a == was.m.a) & (m.d == was.m.d) & (s.alpha == was.alpha) & (s.blend == was.blend) &
                      (s.blend != platform::BlendMode::Erase) & (s.clip == was.clip) & s.shows & (t != nullptr);
    return same && item.texture == t->sdl() && corners(r, item, m);
}

[[gnu::always_inline]] inline bool DrawList::slid(Placement& r, const DrawState& parent) {
    DrawState s;
    under(r, parent, s);
    // A released texture is made again by a full redraw.
    const Texture* t = r.texture;
    return t && !t->evicted() && moved(r, items_[size_t(r.item)], s, t);
}

bool DrawList::update() {
    relaid_ = false;
    const size_t n = records_.size();
    uint8_t* marks = marks_.data();
    const int* parents = parents_.data();
    bool ok = true;
    const size_t items = items_.size();
    constexpr size_t AHEAD = 6, ITEMS_AHEAD = 3;
    // Paint order puts each parent before what it holds: one pass carries
    // a redraw down.
    for (size_t i = 0; i < n && ok; ++i) {
        const int p = parents[i];
        const uint8_t m = marks[i] | (p >= 0 ? marks[p] & REDRAWN : 0);
        if (!m) continue;
        Placement& r = records_[i];
        // The records and items a few turns on, most likely redrawn as
        // well, asked for ahead (the items lie in the records' order:
        // no record is read for its item's place).
        if (i + AHEAD < n) {
            const char* next = reinterpret_cast<const char*>(&records_[i + AHEAD]);
            for (size_t at = 0; at < sizeof(Placement); at += 64) __builtin_prefetch(next + at);
        }
        if (r.item >= 0 && size_t(r.item) + ITEMS_AHEAD < items) {
            const char* item = reinterpret_cast<const char*>(&items_[size_t(r.item) + ITEMS_AHEAD]);
            __builtin_prefetch(item);
            __builtin_prefetch(item + 64);
            __builtin_prefetch(item + 127);
        }
        marks[i] = m | REDRAWN;
        const DrawState& parent = p >= 0 ? records_[size_t(p)].state : top_;
        // Moved, or under a moved sprite: a sprite without clip hands down
        // its new state, a plain picture moves its corners.
        if (!(m & REREAD)) {
            if (r.kind == Placement::SPRITE && !r.clipped) {
                under(r, parent, r.state);
                continue;
            }
            if (r.plain && slid(r, parent)) continue;
        }
        if (m & REREAD) {
            const DisplayNode* node = records_[i].node;
            if (!node) {
                ok = false;
                break;
            }
            node->describe(r);
        }
        ok = redraw(int(i), parent, (m & REREAD) != 0);
    }
    std::fill(marks_.begin(), marks_.end(), uint8_t(0));
    if (ok && relaid_) build();
    return ok;
}

bool DrawList::redraw(int at, const DrawState& parent, bool reread) {
    Placement& r = records_[size_t(at)];
    if (r.kind == Placement::SPRITE) {
        // Its state is made in place.
        DrawState& s = r.state;
        under(r, parent, s);
        if (r.clipped && s.shows) {
            // The clip rectangle's box on screen, in whole pixels, within
            // the clip in force.
            const double xs[4] = {r.rx, r.rx + r.rw, r.rx + r.rw, r.rx};
            const double ys[4] = {r.ry, r.ry, r.ry + r.rh, r.ry + r.rh};
            double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (int i = 0; i < 4; ++i) {
                double px, py;
                s.m.apply(xs[i], ys[i], px, py);
                x0 = std::fmin(x0, px);
                y0 = std::fmin(y0, py);
                x1 = std::fmax(x1, px);
                y1 = std::fmax(y1, py);
            }
            const Box& outer = parent.clip;
            Box b{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
            if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) b = {};
            b.x0 = std::max(b.x0, outer.x0);
            b.y0 = std::max(b.y0, outer.y0);
            b.x1 = std::min(b.x1, outer.x1);
            b.y1 = std::min(b.y1, outer.y1);
            s.clip = b;
            if (b.x1 <= b.x0 || b.y1 <= b.y0) s.shows = false;
        }
        return true;
    }
    // A picture's state is compared with what it was drawn with.
    DrawState s;
    under(r, parent, s);
    DrawItem& item = items_[size_t(r.item)];
    // What its batch holds of it.
    const SDL_Texture* texture = item.texture;
    const SDL_BlendMode blend = item.blend;
    const Box clip = item.clip;
    const int nx = item.nx, ny = item.ny;
    if (r.kind == Placement::IMAGE) {
        // A released texture is made again when drawn (its owner makes it
        // before the frame as a rule).
        Texture* t = r.texture;
        if (t && t->evicted()) t->makeResident();
        if (!rebuilding_ && !reread && moved(r, item, s, t)) return true;
        item.clear();
        if (s.shows && t && t->sdl())
            picture(item, *t, r.rx, r.ry, r.rw, r.rh, r.rw, r.rh, s.m, s.alpha, s.blend, s.clip);
        // What it was made with.
        r.state = s;
        r.plain = item.nx == 2 && item.ny == 2 && s.m.b == 0 && s.m.c == 0 && s.blend != platform::BlendMode::Erase &&
                  t && item.texture == t->sdl();
    } else {
        if (!r.node) return false;
        r.node->paint(*this, item, s);
    }
    if (rebuilding_) return true;
    // The same texture, mode, clip and shape: its vertices go where the
    // last batching put them.
    if (item.nx != nx || item.ny != ny ||
        (nx != 0 && (item.texture != texture || item.blend != blend || !(item.clip == clip)))) {
        relaid_ = true;
    } else if (item.nx != 0 && !relaid_) {
        std::memcpy(vertices_.data() + item.sent, item.vertices, sizeof(SDL_Vertex) * size_t(item.nx * item.ny));
    }
    return true;
}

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
    for (DrawItem& q : items_) {
        if (q.nx == 0) continue;
        if (!open || q.texture != open->texture || q.blend != open->blend || !(q.clip == open->clip)) {
            batches_.push_back({q.texture, q.blend, q.clip, int(vertices_.size()), 0, int(indices_.size()), 0});
            open = &batches_.back();
        }
        const int nx = q.nx, ny = q.ny, base = open->vertexCount;
        q.sent = int(vertices_.size());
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
