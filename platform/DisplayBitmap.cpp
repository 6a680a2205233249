/*
 * Holds a picture and an optional source rectangle, and works out the region shown from both each
 * time it is asked for. A setter writes its journal line first, returns if nothing differs, and
 * otherwise stores the value and calls changed() so the object is drawn again. The rectangle is
 * stored unclipped, so it outlives a change of picture and is clipped anew to the next one.
 */
#include "platform/DisplayBitmap.h"

#include <algorithm>

namespace platform {

using core::types::Ref;

DisplayBitmap::DisplayBitmap(int id, Ref<DisplayJournal> journal)
    : DisplayObject(Kind::Bitmap, id, std::move(journal)) {}

void DisplayBitmap::setBitmapData(const Ref<BitmapData>& data) {
    if (recording())
        note(data ? "bitmap " + std::to_string(data->width()) + "x" + std::to_string(data->height()) : "bitmap none");
    // Setting the same picture again stops here even if its pixels were edited; invalidate()
    // covers that case.
    if (data == data_) return;
    memo_.clear();
    data_ = data;
    changed();
}

void DisplayBitmap::setSourceRect(int x, int y, int width, int height) {
    note("source " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
         std::to_string(height));
    Region r{x, y, width, height};
    if (has_source_ && r.x == source_.x && r.y == source_.y && r.width == source_.width &&
        r.height == source_.height)
        return;
    has_source_ = true;
    source_ = r;
    changed();
}

void DisplayBitmap::clearSourceRect() {
    note("source all");
    if (!has_source_) return;
    has_source_ = false;
    changed();
}

DisplayBitmap::Region DisplayBitmap::sourceRect() const {
    if (!data_) return {};
    int w = data_->width(), h = data_->height();
    if (!has_source_) return {0, 0, w, h};
    int64_t x0 = std::clamp<int64_t>(source_.x, 0, w), y0 = std::clamp<int64_t>(source_.y, 0, h);
    // Added in 64 bits, as x plus width may exceed an int. In a picture 100 wide, x -10 with width
    // 30 gives x0 = 0 and x1 = 20, so 20 columns show.
    int64_t x1 = std::clamp<int64_t>(int64_t(source_.x) + std::max(source_.width, 0), 0, w);
    int64_t y1 = std::clamp<int64_t>(int64_t(source_.y) + std::max(source_.height, 0), 0, h);
    if (x1 <= x0 || y1 <= y0) return {int(x0), int(y0), 0, 0};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

void DisplayBitmap::setSmoothing(bool on) {
    note(on ? "smoothing true" : "smoothing false");
    if (on == smoothing_) return;
    smoothing_ = on;
    changed();
}

}  // namespace platform
