#include "platform/cairo/CairoCompositor.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <memory>

#include "core/utils/Trace.h"
#include "platform/DisplayBitmap.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayText.h"
#include "platform/TextService.h"

namespace platform::cairo {

namespace {

using Box = DisplayObject::Box;
constexpr unsigned SELF = DisplayObject::RenderState::SELF;
constexpr unsigned BELOW = DisplayObject::RenderState::BELOW;
// More damage rectangles than this are merged into their bounding box.
constexpr size_t MAX_DAMAGE_RECTS = 16;
// Scaled copies of one picture may take this many times its own size (and
// at least MIN_COPY_BUDGET bytes); copies unused for COPY_IDLE_FRAMES
// frames are dropped when another is made.
constexpr size_t COPY_BUDGET_FACTOR = 4;
constexpr size_t MIN_COPY_BUDGET = size_t(8) << 20;
constexpr uint64_t COPY_IDLE_FRAMES = 600;
// Coordinates beyond this, in window pixels, are not drawn.
constexpr double FAR_AWAY = 1 << 24;
// The largest scaled copy made, in pixels; a picture shown larger is drawn
// through its transform every frame instead.
constexpr long MAX_COPY_PIXELS = 1L << 24;
// Regions whose opacity is remembered per picture.
constexpr size_t MAX_OPACITY_ENTRIES = 4096;
// A text picture made at one scale serves up to this much off it.
constexpr double TEXT_SCALE_SLACK = 0.01;

double clamp01(double v) { return v > 1 ? 1 : (v > 0 ? v : 0); }

cairo_matrix_t localMatrix(const DisplayObject& o) {
    double c = 1, s = 0, r = o.rotation();
    if (r != 0) {
        // Quarter turns exactly, so that turned pictures stay on whole pixels.
        double q = r / 90;
        if (q == std::floor(q) && std::fabs(q) < 1e9) {
            static const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            int k = int(((long long)q % 4 + 4) % 4);
            c = cs[k][0];
            s = cs[k][1];
        } else {
            double t = r * M_PI / 180;
            c = std::cos(t);
            s = std::sin(t);
        }
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, c * o.scaleX(), s * o.scaleX(), -s * o.scaleY(), c * o.scaleY(), o.x(), o.y());
    return m;
}

void keepMatrix(DisplayObject& o, const cairo_matrix_t& m) {
    double* k = o.renderMatrix();
    k[0] = m.xx, k[1] = m.yx, k[2] = m.xy, k[3] = m.yy, k[4] = m.x0, k[5] = m.y0;
}

cairo_matrix_t keptMatrix(DisplayObject& o) {
    const double* k = o.renderMatrix();
    cairo_matrix_t m;
    cairo_matrix_init(&m, k[0], k[1], k[2], k[3], k[4], k[5]);
    return m;
}

// local . parent, as cairo_matrix_multiply forms it, term for term.
cairo_matrix_t deviceMatrix(const DisplayObject& o, const cairo_matrix_t& parent) {
    const cairo_matrix_t a = localMatrix(o);
    const cairo_matrix_t& b = parent;
    cairo_matrix_t r;
    r.xx = a.xx * b.xx + a.yx * b.xy;
    r.yx = a.xx * b.yx + a.yx * b.yy;
    r.xy = a.xy * b.xx + a.yy * b.xy;
    r.yy = a.xy * b.yx + a.yy * b.yy;
    r.x0 = a.x0 * b.xx + a.y0 * b.xy + b.x0;
    r.y0 = a.x0 * b.yx + a.y0 * b.yy + b.y0;
    return r;
}

Box boxOf(double x, double y, double w, double h, const cairo_matrix_t& m) {
    if (!(w > 0 && h > 0)) return {};
    double xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        // As cairo_matrix_transform_point forms it.
        double px = m.xx * xs[i] + m.xy * ys[i] + m.x0, py = m.yx * xs[i] + m.yy * ys[i] + m.y0;
        b.x0 = std::min(b.x0, px);
        b.y0 = std::min(b.y0, py);
        b.x1 = std::max(b.x1, px);
        b.y1 = std::max(b.y1, py);
    }
    return b.empty() ? Box{} : b;
}

// The size a leaf shows, in its own units.
void leafSize(const DisplayObject& o, double& w, double& h) {
    w = h = 0;
    if (o.kind() == DisplayObject::Kind::Bitmap) {
        auto r = static_cast<const DisplayBitmap&>(o).sourceRect();
        w = r.width;
        h = r.height;
    } else if (o.kind() == DisplayObject::Kind::Text) {
        auto& t = static_cast<const DisplayText&>(o);
        if (!t.text().empty()) {
            w = t.width();
            h = t.height();
        }
    }
}

cairo_operator_t operatorOf(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add: return CAIRO_OPERATOR_ADD;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
        default: return CAIRO_OPERATOR_OVER;
    }
}

}  // namespace
}  // namespace platform::cairo

// One surface made from a picture, with the pattern that draws it (kept,
// so that a draw allocates nothing).
struct platform::ScaledCopy {
    // Region x, y, width, height, then the size drawn and the smoothing
    // (views: the region's size and no smoothing).
    using Key = std::array<int, 7>;

    ScaledCopy(const Key& k, cairo_surface_t* s, uint64_t frame)
        : key(k), surface(s), pattern(cairo_pattern_create_for_surface(s)), used(frame) {}
    ~ScaledCopy() {
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(surface);
    }
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;

    Key key;
    cairo_surface_t* surface;
    cairo_pattern_t* pattern;
    uint64_t used;
};

namespace platform::cairo {
namespace {

// Stamps of the sets of copies; each new set and each set that lost a copy
// takes a new one, so that a memo of a copy is trusted only while it
// stands.
uint64_t nextStamp = 0;

// The cairo surfaces made from one picture: a view of its pixels, views of
// regions, and scaled copies; and which regions are opaque.
class SurfaceCache : public BitmapData::Cache {
public:
    using Key = ScaledCopy::Key;

    SurfaceCache() : stamp(++nextStamp) {}
    ~SurfaceCache() override { drop(); }

    void drop() {
        entries.clear();
        opacity.clear();
        if (wholePattern) cairo_pattern_destroy(wholePattern);
        if (whole) cairo_surface_destroy(whole);
        whole = nullptr;
        wholePattern = nullptr;
        stamp = ++nextStamp;
    }

    uint32_t version = 0;
    uint64_t stamp;
    cairo_surface_t* whole = nullptr;
    cairo_pattern_t* wholePattern = nullptr;
    std::map<Key, ScaledCopy> entries;
    std::map<std::array<int, 4>, bool> opacity;
};

// Loading ahead of a walk over a container's children. Visiting a child
// reads a chain of objects, each found through the one before: the child,
// its list of children or its picture, the first child or the picture's
// surfaces, and so on. The walk starts loading the children `step`,
// 2 `step`, ... places ahead one step further down each chain, so that
// every step reads only what an earlier one loaded, and no load waits for
// memory.
constexpr int AHEAD_LEVELS = 5;
// Places between the steps: the measure visits a child in a fraction of a
// memory load's time; drawing one takes far longer.
constexpr size_t MEASURE_STEP = 2;
constexpr size_t PAINT_STEP = 1;

// Starts loading the lines of an object, reading nothing of it: the three
// it leads with and what a container or a bitmap adds.
[[gnu::always_inline]] inline void prefetchLines(const DisplayObject* o) {
    const char* p = reinterpret_cast<const char*>(o);
    for (int k = 0; k < 5; ++k) __builtin_prefetch(p + 64 * k);
}

// Starts loading step `level` of the chain under the object, whose steps
// before it are loaded: 0 its own lines; a container's 1 list of children,
// then from 2 on the first child's steps; a bitmap's 1 picture, 2 its
// surfaces, 3 the pattern that draws it whole.
[[gnu::always_inline]] inline void aheadOf(const DisplayObject* o, int level) {
    while (level >= 2 && o->kind() == DisplayObject::Kind::Container) {
        const auto& kids = static_cast<const DisplayContainer*>(o)->children();
        if (kids.empty()) return;
        o = kids.front().get();
        level -= 2;
    }
    if (level == 0) {
        prefetchLines(o);
        return;
    }
    if (o->kind() == DisplayObject::Kind::Container) {
        const auto& kids = static_cast<const DisplayContainer*>(o)->children();
        if (!kids.empty()) __builtin_prefetch(kids.data());
    } else if (o->kind() == DisplayObject::Kind::Bitmap) {
        const BitmapData* data = static_cast<const DisplayBitmap*>(o)->bitmapData().get();
        if (!data) return;
        if (level == 1) {
            __builtin_prefetch(data);
            __builtin_prefetch(reinterpret_cast<const char*>(data) + 64);
            return;
        }
        // Only this file fills a picture's cache slot, always with a SurfaceCache.
        const auto* c = static_cast<const SurfaceCache*>(data->cache());
        if (!c) return;
        if (level == 2)
            __builtin_prefetch(c);
        else if (level == 3 && c->wholePattern)
            __builtin_prefetch(c->wholePattern);
    }
}

// Called before visiting kids[i]. These three are inlined into the walks:
// the compiler counts a prefetch as no effect, and drops a call to a
// function made of nothing else.
[[gnu::always_inline]] inline void lookAhead(const std::vector<core::types::Ref<DisplayObject>>& kids, size_t i,
                                             size_t step) {
    const size_t n = kids.size();
    for (int level = 0; level < AHEAD_LEVELS; ++level) {
        const size_t at = i + step * size_t(AHEAD_LEVELS - level);
        if (at < n) aheadOf(kids[at].get(), level);
    }
}

cairo_surface_t* viewOf(const BitmapData& img, int sx, int sy, int sw, int sh) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.pixels()));
    data += size_t(sy) * img.stride() + size_t(sx) * 4;
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, sw, sh, img.stride());
}

SurfaceCache& cacheOf(const BitmapData& img) {
    // Only this file fills a picture's cache slot, always with a SurfaceCache.
    auto* c = static_cast<SurfaceCache*>(img.cache());
    if (!c) {
        auto made = std::make_unique<SurfaceCache>();
        c = made.get();
        img.setCache(std::move(made));
        c->version = img.version() + 1;
    }
    if (c->version != img.version()) {
        c->drop();
        c->version = img.version();
        c->whole = viewOf(img, 0, 0, img.width(), img.height());
        c->wholePattern = cairo_pattern_create_for_surface(c->whole);
    }
    return *c;
}

// A pattern of a surface showing the region (sx, sy, sw, sh) of the picture
// at w x h pixels: the picture itself, a view of the region, or a scaled
// copy. The caller sets its matrix, filter and extend before each use.
// The memo names the copy found last, so that drawing it again looks
// nothing up.
cairo_pattern_t* patternFor(const BitmapData& img, int sx, int sy, int sw, int sh, int w, int h, bool smooth,
                            uint64_t frame, int& copies, RegionMemo& memo) {
    SurfaceCache& c = cacheOf(img);
    bool wholeRegion = sx == 0 && sy == 0 && sw == img.width() && sh == img.height();
    if (wholeRegion && w == sw && h == sh) return c.wholePattern;
    bool view = w == sw && h == sh;
    SurfaceCache::Key key{sx, sy, sw, sh, w, h, !view && smooth};
    if (memo.copyOf == &img && memo.copyStamp == c.stamp && memo.copy->key == key) {
        memo.copy->used = frame;
        return memo.copy->pattern;
    }
    auto found = c.entries.find(key);
    if (found != c.entries.end()) {
        found->second.used = frame;
        memo.keepCopy(img, &found->second, c.stamp);
        return found->second.pattern;
    }
    cairo_surface_t* s = nullptr;
    if (view) {
        s = viewOf(img, sx, sy, sw, sh);
    } else {
        cairo_surface_t* region = wholeRegion ? cairo_surface_reference(c.whole) : viewOf(img, sx, sy, sw, sh);
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, double(w) / sw, double(h) / sh);
        cairo_set_source_surface(cr, region, 0, 0);
        cairo_pattern_t* p = cairo_get_source(cr);
        // Bilinear, as the GPU layer's textures sample: both back ends
        // resample a stretched picture alike.
        cairo_pattern_set_filter(p, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(region);
        ++copies;
    }
    // Copies not used for a while go; beyond the budget the least recently
    // used go first.
    size_t budget = std::max(COPY_BUDGET_FACTOR * size_t(img.stride()) * img.height(), MIN_COPY_BUDGET);
    size_t bytes = size_t(w) * h * 4;
    for (const auto& [k, e] : c.entries) bytes += size_t(k[4]) * k[5] * 4;
    while (!c.entries.empty()) {
        auto oldest = std::min_element(c.entries.begin(), c.entries.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        if (bytes <= budget && oldest->second.used + COPY_IDLE_FRAMES >= frame) break;
        bytes -= size_t(oldest->first[4]) * oldest->first[5] * 4;
        c.entries.erase(oldest);
        c.stamp = ++nextStamp;
    }
    auto& made = c.entries.try_emplace(key, key, s, frame).first->second;
    memo.keepCopy(img, &made, c.stamp);
    return made.pattern;
}

// Whether every pixel of the region is opaque; found once per picture
// version and region.
bool opaqueRegion(const BitmapData& img, int sx, int sy, int sw, int sh, RegionMemo& memo) {
    if (memo.holds(img, sx, sy, sw, sh)) return memo.opaque;
    SurfaceCache& c = cacheOf(img);
    std::array<int, 4> key{sx, sy, sw, sh};
    auto found = c.opacity.find(key);
    if (found != c.opacity.end()) {
        memo.keep(img, sx, sy, sw, sh, found->second);
        return found->second;
    }
    bool opaque = true;
    for (int y = sy; y < sy + sh && opaque; ++y) {
        const uint32_t* row = img.pixels() + size_t(y) * img.width();
        for (int x = sx; x < sx + sw; ++x)
            if (row[x] < 0xFF000000u) {
                opaque = false;
                break;
            }
    }
    if (c.opacity.size() >= MAX_OPACITY_ENTRIES) c.opacity.clear();
    c.opacity[key] = opaque;
    memo.keep(img, sx, sy, sw, sh, opaque);
    return opaque;
}

// The part of a picture that is not fully transparent, as a region;
// empty for a blank picture.
void inkOf(const BitmapData& img, int& x0, int& y0, int& w, int& h) {
    int minX = img.width(), minY = img.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* row = img.pixels() + size_t(y) * img.width();
        for (int x = 0; x < img.width(); ++x)
            if (row[x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = y;
            }
    }
    x0 = maxX < 0 ? 0 : minX;
    y0 = maxX < 0 ? 0 : minY;
    w = maxX < 0 ? 0 : maxX - minX + 1;
    h = maxX < 0 ? 0 : maxY - minY + 1;
}

}  // namespace

CairoCompositor::CairoCompositor(int width, int height) { resize(width, height); }

CairoCompositor::~CairoCompositor() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void CairoCompositor::resize(int width, int height) {
    width = std::clamp(width, 0, BitmapData::MAX_SIDE);
    height = std::clamp(height, 0, BitmapData::MAX_SIDE);
    full_ = true;
    if (surface_ && width == width_ && height == height_) return;
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
    if (width == 0 || height == 0) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        TRACE("no drawing surface of ", width, " x ", height);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    width_ = width;
    height_ = height;
}

void CairoCompositor::setBackground(uint32_t argb) {
    if (argb == background_) return;
    background_ = argb;
    full_ = true;
}

const uint32_t* CairoCompositor::pixels() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
}

int CairoCompositor::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

uint32_t CairoCompositor::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint32_t* row = pixels() + size_t(y) * (stride() / 4);
    return BitmapData::unpremultiply(row[x]);
}

bool CairoCompositor::writePng(const std::string& path) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- What changed -------------------------------------------------------

namespace {

// Clears an object's marks, and what a marked container kept of children
// that left or moved (kept only while it is marked).
void unmark(DisplayObject& o) {
    auto& rs = o.renderState();
    if ((rs.dirty & BELOW) && o.kind() == DisplayObject::Kind::Container)
        static_cast<DisplayContainer&>(o).uncovered() = {};
    rs.dirty = 0;
}

void clearMarks(DisplayObject& o) {
    if (o.kind() != DisplayObject::Kind::Container) return;
    for (auto& c : static_cast<DisplayContainer&>(o).children()) {
        if (!c->renderState().dirty) continue;  // nothing below an unmarked object is marked
        unmark(*c);
        clearMarks(*c);
    }
}

}  // namespace

// Recomputes the boxes of the whole subtree and clears its marks.
void CairoCompositor::measure(DisplayObject& o, const cairo_matrix_t& parent) {
    auto& rs = o.renderState();
    unmark(o);
    if (!o.visible()) {
        rs.box = {};
        clearMarks(o);
        return;
    }
    cairo_matrix_t m = deviceMatrix(o, parent);
    keepMatrix(o, m);
    Box b;
    if (o.kind() == DisplayObject::Kind::Container) {
        const auto& kids = static_cast<DisplayContainer&>(o).children();
        for (size_t i = 0, n = kids.size(); i < n; ++i) {
            lookAhead(kids, i, MEASURE_STEP);
            measure(*kids[i], m);
            b.add(kids[i]->renderState().box);
        }
    } else {
        double w, h;
        leafSize(o, w, h);
        b = boxOf(0, 0, w, h, m);
    }
    if (o.hasMask()) b = b.intersect(boxOf(o.mask().x, o.mask().y, o.mask().width, o.mask().height, m));
    rs.box = b;
}

// Walks the marked part of the tree, gathering what changed.
void CairoCompositor::update(DisplayObject& o, const cairo_matrix_t& parent) {
    auto& rs = o.renderState();
    if (rs.dirty & SELF) {
        Box old = rs.box;
        measure(o, parent);
        addDamage(old);
        addDamage(rs.box);
        return;
    }
    if (!(rs.dirty & BELOW)) return;
    if (o.kind() == DisplayObject::Kind::Container) addDamage(static_cast<DisplayContainer&>(o).uncovered());
    unmark(o);
    if (!o.visible() || o.kind() != DisplayObject::Kind::Container) {
        clearMarks(o);
        return;
    }
    // Its place did not change (it is not marked itself): the one kept.
    const cairo_matrix_t m = keptMatrix(o);
    Box b;
    const auto& kids = static_cast<DisplayContainer&>(o).children();
    for (size_t i = 0, n = kids.size(); i < n; ++i) {
        lookAhead(kids, i, MEASURE_STEP);
        update(*kids[i], m);
        b.add(kids[i]->renderState().box);
    }
    if (o.hasMask()) b = b.intersect(boxOf(o.mask().x, o.mask().y, o.mask().width, o.mask().height, m));
    rs.box = b;
}

void CairoCompositor::addDamage(const Box& box) {
    if (box.empty()) return;
    // Whole pixels, one more on each side for the edges' smoothing.
    double x0 = std::max(std::floor(box.x0) - 1, 0.0), y0 = std::max(std::floor(box.y0) - 1, 0.0);
    double x1 = std::min(std::ceil(box.x1) + 1, double(width_)), y1 = std::min(std::ceil(box.y1) + 1, double(height_));
    if (!(x1 > x0 && y1 > y0)) return;
    Rect r{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    auto touches = [](const Rect& a, const Rect& b) {
        return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    };
    auto unite = [](const Rect& a, const Rect& b) {
        int ux0 = std::min(a.x, b.x), uy0 = std::min(a.y, b.y);
        int ux1 = std::max(a.x + a.width, b.x + b.width), uy1 = std::max(a.y + a.height, b.y + b.height);
        return Rect{ux0, uy0, ux1 - ux0, uy1 - uy0};
    };
    // One pass: each rectangle that touches the growing one joins it and
    // leaves the list (the last one takes its place). One left behind that
    // touches only the grown result stays: the clip is their union, and
    // overlapping rectangles cost nothing in it.
    for (size_t i = 0; i < damage_.size();) {
        if (touches(damage_[i], r)) {
            r = unite(r, damage_[i]);
            damage_[i] = damage_.back();
            damage_.pop_back();
        } else {
            ++i;
        }
    }
    damage_.push_back(r);
    if (damage_.size() > MAX_DAMAGE_RECTS) {
        Rect all = damage_[0];
        for (const auto& d : damage_) all = unite(all, d);
        damage_.assign(1, all);
    }
}

bool CairoCompositor::damaged(const Box& box) const {
    for (const auto& d : damageBoxes_)
        if (box.meets(d)) return true;
    return false;
}

const std::vector<CairoCompositor::Rect>& CairoCompositor::compose(DisplayObject& root) {
    damage_.clear();
    if (!surface_) return damage_;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    if (full_) {
        measure(root, identity);
        damage_.push_back({0, 0, width_, height_});
        full_ = false;
    } else {
        update(root, identity);
    }
    if (damage_.empty()) return damage_;

    ++frame_;
    ++stats_.frames;
    stats_.painted = 0;
    cairo_t* cr = cr_;
    cairo_save(cr);
    cairo_reset_clip(cr);
    bool whole = damage_.size() == 1 && damage_[0].width == width_ && damage_[0].height == height_;
    damageBoxes_.clear();
    for (const auto& d : damage_)
        damageBoxes_.push_back({double(d.x), double(d.y), double(d.x + d.width), double(d.y + d.height)});
    if (!whole) {
        for (const auto& d : damage_) cairo_rectangle(cr, d.x, d.y, d.width, d.height);
        cairo_clip(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    uint32_t bg = BitmapData::premultiply(background_);
    cairo_set_source_rgba(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0,
                          (bg >> 24) / 255.0);
    cairo_paint(cr);
    paint(root, identity, 1, CAIRO_OPERATOR_OVER);
    cairo_restore(cr);
    cairo_surface_flush(surface_);
    return damage_;
}

// ---- Drawing ------------------------------------------------------------

bool CairoCompositor::clipMask(const DisplayObject& o, const cairo_matrix_t& m) {
    // The box around the mask rectangle on screen, on whole pixels: a turned
    // mask clips to the upright box around it, as hit testing counts it.
    const Box b = boxOf(o.mask().x, o.mask().y, o.mask().width, o.mask().height, m);
    if (b.empty() || !(std::fabs(b.x0) < FAR_AWAY && std::fabs(b.y0) < FAR_AWAY && std::fabs(b.x1) < FAR_AWAY &&
                       std::fabs(b.y1) < FAR_AWAY))
        return false;
    const double x0 = std::round(b.x0), y0 = std::round(b.y0), x1 = std::round(b.x1), y1 = std::round(b.y1);
    if (!(x1 > x0 && y1 > y0)) return false;
    cairo_t* cr = cr_;
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    return true;
}

void CairoCompositor::paint(DisplayObject& o, const cairo_matrix_t& parent, double alpha, cairo_operator_t op) {
    if (!o.visible() || !damaged(o.renderState().box)) return;
    double a = alpha * clamp01(o.alpha());
    if (a <= 0) return;
    if (blendModeDrawsOwn(o.blendMode())) op = operatorOf(o.blendMode());
    const cairo_matrix_t m = keptMatrix(o);
    switch (o.kind()) {
        case DisplayObject::Kind::Container: paintContainer(static_cast<DisplayContainer&>(o), m, a, op); break;
        case DisplayObject::Kind::Bitmap: paintBitmap(static_cast<DisplayBitmap&>(o), m, a, op); break;
        case DisplayObject::Kind::Text: paintText(static_cast<DisplayText&>(o), m, a, op); break;
    }
}

void CairoCompositor::paintContainer(DisplayContainer& c, const cairo_matrix_t& m, double alpha,
                                     cairo_operator_t op) {
    // Alpha and blend mode reach every picture below one by one: each is
    // drawn with the product of the alphas above it and the nearest mode
    // named above it, over what is drawn already; overlapping children show
    // through each other, as on the GPU layer.
    if (c.children().empty()) return;
    const bool masked = c.hasMask();
    if (masked) {
        cairo_save(cr_);
        if (!clipMask(c, m)) {
            cairo_restore(cr_);
            return;
        }
    }
    const auto& kids = c.children();
    const size_t n = kids.size();
    for (size_t i = 0; i < n; ++i) {
        lookAhead(kids, i, PAINT_STEP);
        paint(*kids[i], m, alpha, op);
    }
    if (masked) cairo_restore(cr_);
}

void CairoCompositor::paintBitmap(DisplayBitmap& b, const cairo_matrix_t& m, double alpha, cairo_operator_t op) {
    const auto& data = b.bitmapData();
    auto r = b.sourceRect();
    if (!data || r.width <= 0 || r.height <= 0) return;
    if (b.hasMask()) {
        cairo_save(cr_);
        if (clipMask(b, m))
            drawImage(*data, r.x, r.y, r.width, r.height, r.width, r.height, m, alpha, op, b.smoothing(), b.memo());
        cairo_restore(cr_);
        return;
    }
    drawImage(*data, r.x, r.y, r.width, r.height, r.width, r.height, m, alpha, op, b.smoothing(), b.memo());
}

void CairoCompositor::paintText(DisplayText& t, const cairo_matrix_t& m, double alpha, cairo_operator_t op) {
    TextService* service = TextService::current();
    if (!service || t.text().empty() || !(t.width() > 0 && t.height() > 0)) return;
    // Glyphs rasterised at the size they take on screen.
    double scale = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    if (!(scale > 0) || !std::isfinite(scale)) return;
    auto& raster = t.raster();
    if (raster.version != t.version() || std::fabs(raster.scale - scale) > TEXT_SCALE_SLACK * scale) {
        raster.image = service->render(t.layout(), t.format(), t.width(), t.height(), scale);
        raster.memo.clear();
        raster.scale = scale;
        raster.version = t.version();
        raster.inkX = raster.inkY = raster.inkWidth = raster.inkHeight = 0;
        if (raster.image) inkOf(*raster.image, raster.inkX, raster.inkY, raster.inkWidth, raster.inkHeight);
        ++stats_.textRasters;
    }
    if (!raster.image || raster.inkWidth <= 0 || raster.inkHeight <= 0) return;
    if (t.hasMask()) {
        cairo_save(cr_);
        if (!clipMask(t, m)) {
            cairo_restore(cr_);
            return;
        }
    }
    // Only the inked part of the box is drawn.
    double k = 1 / raster.scale;
    cairo_matrix_t at, shift;
    cairo_matrix_init_translate(&shift, raster.inkX * k, raster.inkY * k);
    cairo_matrix_multiply(&at, &shift, &m);
    drawImage(*raster.image, raster.inkX, raster.inkY, raster.inkWidth, raster.inkHeight, raster.inkWidth * k,
              raster.inkHeight * k, at, alpha, op, true, raster.memo);
    if (t.hasMask()) cairo_restore(cr_);
}

// Draws the region (sx, sy, sw, sh) of the picture as a box of lw x lh
// units placed by m.
void CairoCompositor::drawImage(const BitmapData& img, int sx, int sy, int sw, int sh, double lw, double lh,
                                const cairo_matrix_t& m, double alpha, cairo_operator_t op, bool smooth,
                                RegionMemo& memo) {
    cairo_t* cr = cr_;
    ++stats_.painted;
    cairo_pattern_t* p;
    cairo_matrix_t pm;  // window to source pixels
    cairo_filter_t filter = CAIRO_FILTER_NEAREST;
    cairo_extend_t extend = CAIRO_EXTEND_NONE;
    double ax0 = 0, ay0 = 0, bw = lw, bh = lh;  // the box drawn: at whole pixels, or lw x lh placed by m
    // Far off the picture (or not a number): nothing to draw.
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, m.x0 + m.xx * lw, m.y0 + m.yy * lh})
        if (!(std::fabs(v) < FAR_AWAY)) return;
    bool placed = false;
    if (std::fabs(m.xy) < 1e-9 && std::fabs(m.yx) < 1e-9) {
        // Not turned: whole pixels on screen, drawn from a copy at that size.
        double ax = m.x0, bx = m.x0 + m.xx * lw, ay = m.y0, by = m.y0 + m.yy * lh;
        long x0 = std::lround(std::min(ax, bx)), x1 = std::lround(std::max(ax, bx));
        long y0 = std::lround(std::min(ay, by)), y1 = std::lround(std::max(ay, by));
        if (x1 <= x0 || y1 <= y0) return;
        long w = x1 - x0, h = y1 - y0;
        if ((w == sw && h == sh) || w * h <= MAX_COPY_PIXELS) {
            int ox = 0, oy = 0;
            // An opaque picture at full alpha is copied rather than blended:
            // the same pixels, far less work.
            if (op == CAIRO_OPERATOR_OVER && alpha >= 1 && opaqueRegion(img, sx, sy, sw, sh, memo))
                op = CAIRO_OPERATOR_SOURCE;
            if (w == sw && h == sh) {
                p = patternFor(img, 0, 0, img.width(), img.height(), img.width(), img.height(), smooth, frame_,
                               stats_.scaledCopies, memo);
                ox = sx;
                oy = sy;
            } else {
                p = patternFor(img, sx, sy, sw, sh, int(w), int(h), smooth, frame_, stats_.scaledCopies, memo);
            }
            bool fx = m.xx < 0, fy = m.yy < 0;
            cairo_matrix_init(&pm, fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? double(ox + x1) : double(ox - x0),
                              fy ? double(oy + y1) : double(oy - y0));
            ax0 = double(x0);
            ay0 = double(y0);
            bw = double(w);
            bh = double(h);
            placed = true;
        }
    }
    if (!placed) {
        // Turned (or too large to copy): drawn through the transform straight
        // from the picture, sampled bilinearly as the GPU layer samples it.
        p = patternFor(img, sx, sy, sw, sh, sw, sh, smooth, frame_, stats_.scaledCopies, memo);
        if (smooth) filter = CAIRO_FILTER_BILINEAR;
        extend = CAIRO_EXTEND_PAD;
        pm = m;
        if (cairo_matrix_invert(&pm) != CAIRO_STATUS_SUCCESS) return;
        cairo_matrix_t toSource;
        cairo_matrix_init_scale(&toSource, double(sw) / lw, double(sh) / lh);
        cairo_matrix_multiply(&pm, &pm, &toSource);
    }
    cairo_pattern_set_matrix(p, &pm);
    cairo_pattern_set_filter(p, filter);
    cairo_pattern_set_extend(p, extend);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, op);
    if (placed) {
        cairo_rectangle(cr, ax0, ay0, bw, bh);
    } else {
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, 0, 0, bw, bh);
        cairo_identity_matrix(cr);
    }
    if (op != CAIRO_OPERATOR_DEST_OUT) {
        if (alpha >= 1)
            cairo_fill(cr);
        else
            paintWithin(alpha);
        return;
    }
    // Erased: what lies below gives way to the colour under everything, as
    // far as the picture is opaque. The picture takes it out, and the colour
    // fills in behind what is left.
    cairo_path_t* box = cairo_copy_path(cr);
    paintWithin(alpha);
    const uint32_t bg = BitmapData::premultiply(background_);
    cairo_set_source_rgba(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0,
                          (bg >> 24) / 255.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_append_path(cr, box);
    cairo_path_destroy(box);
    cairo_fill(cr);
}

// Paints the source at the alpha within the path set, which it uses up.
void CairoCompositor::paintWithin(double alpha) {
    cairo_save(cr_);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

}  // namespace platform::cairo
