#pragma once
// A picture in memory: width x height pixels, each a 32-bit 0xAARRGGBB word
// in the machine's byte order with the colour premultiplied by the alpha
// (the layout the compositor and the window's texture use as they are).
// The pixel accessors speak straight (not premultiplied) 0xAARRGGBB, so
// that game code reads back the colour it wrote.
//
// The back ends keep derived copies (scaled versions, textures) in the
// picture's cache slot; whoever writes into `pixels()` directly calls
// `touch()` afterwards so those copies are made again.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/types/RefCounted.h"

namespace platform {

class BitmapData : public core::types::RefCounted {
public:
    // Largest side, and largest pixel count, a picture may have; a request
    // beyond either makes an empty picture.
    static constexpr int MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;

    // A picture cleared to `fill` (straight 0xAARRGGBB). An opaque picture
    // (`transparent` false) keeps every alpha at 0xFF.
    BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0);
    ~BitmapData() override;

    // From straight-alpha bytes in R, G, B, A order; `stride` in bytes
    // (0: width * 4).
    static core::types::Ref<BitmapData> fromRGBA(const uint8_t* rgba, int width, int height, int stride = 0);
    // From words that are already premultiplied 0xAARRGGBB.
    static core::types::Ref<BitmapData> fromPremultiplied(const uint32_t* argb, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Premultiplied words, row after row, `stride()` bytes a row.
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    int stride() const { return width_ * 4; }

    // Straight 0xAARRGGBB; 0 outside the picture.
    uint32_t getPixel32(int x, int y) const;
    // Nothing outside the picture.
    void setPixel32(int x, int y, uint32_t argb);
    // Fills the part of the rectangle that lies inside the picture.
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    // Copies the rectangle (sx, sy, w, h) of `src` to (dx, dy), taking the
    // pixels as they are, without blending; both sides are clipped to their
    // pictures.
    void copyPixels(const BitmapData& src, int sx, int sy, int w, int h, int dx, int dy);
    // Draws all of `src` over this picture with its top-left corner at
    // (dx, dy), blending by the source's alpha.
    void drawOver(const BitmapData& src, int dx, int dy);
    // Straight RGBA bytes of the whole picture, for encoders and uploads
    // that want them.
    std::vector<uint8_t> toRGBA() const;

    // Frees the pixels; the picture becomes 0 x 0.
    void dispose();

    // Goes up with every change of the pixels.
    uint32_t version() const { return version_; }
    void touch() { ++version_; }

    // Conversions between straight and premultiplied words.
    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t argb);

    // A back end's derived data for this picture, dropped with it.
    class Cache {
    public:
        virtual ~Cache() = default;
    };
    Cache* cache() const { return cache_.get(); }
    void setCache(std::unique_ptr<Cache> cache) const { cache_ = std::move(cache); }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    uint32_t version_ = 0;
    std::vector<uint32_t> pixels_;
    // Declared after the pixels so that it goes first: derived surfaces may
    // point into them.
    mutable std::unique_ptr<Cache> cache_;
};

// A drawer's copy of a region of a picture at another size; only the
// drawer knows what it holds.
struct ScaledCopy;

// What a drawer found about one region of one version of a picture
// (whether every pixel of it is opaque), and the copy of it it drew last,
// kept by the object that shows the picture so that a draw needs no
// lookup. The holder clears it whenever it takes another picture, so that
// the address stands for the picture.
struct RegionMemo {
    const BitmapData* picture = nullptr;
    uint32_t version = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool opaque = false;
    // The copy, valid while the drawer's stamp for the picture's copies is
    // `copyStamp` (the drawer changes the stamp whenever it drops one).
    const BitmapData* copyOf = nullptr;
    ScaledCopy* copy = nullptr;
    uint64_t copyStamp = 0;

    bool holds(const BitmapData& p, int sx, int sy, int sw, int sh) const {
        return picture == &p && version == p.version() && x == sx && y == sy && width == sw && height == sh;
    }
    void keep(const BitmapData& p, int sx, int sy, int sw, int sh, bool isOpaque) {
        picture = &p, version = p.version(), x = sx, y = sy, width = sw, height = sh, opaque = isOpaque;
    }
    void keepCopy(const BitmapData& p, ScaledCopy* c, uint64_t stamp) { copyOf = &p, copy = c, copyStamp = stamp; }
    void clear() {
        picture = nullptr;
        copyOf = nullptr;
        copy = nullptr;
    }
};

}  // namespace platform
