#pragma once
// A display object that shows a picture, or a rectangle of one (a region of
// a texture atlas, shown without copying it out), with its top-left corner
// at the object's origin and one unit per source pixel. Smoothing filters
// the picture when it is drawn scaled or turned.

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

namespace platform {

class DisplayBitmap : public DisplayObject {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    DisplayBitmap(int id, core::types::Ref<DisplayJournal> journal);

    void setBitmapData(const core::types::Ref<BitmapData>& data);
    const core::types::Ref<BitmapData>& bitmapData() const { return data_; }

    // Shows only the rectangle of the picture; the part outside the picture
    // is left out.
    void setSourceRect(int x, int y, int width, int height);
    // Shows the whole picture again.
    void clearSourceRect();
    // The rectangle shown, within the picture; empty without a picture.
    Region sourceRect() const;

    void setSmoothing(bool on);
    bool smoothing() const { return smoothing_; }

    // The size shown, in the object's units.
    double width() const { return sourceRect().width; }
    double height() const { return sourceRect().height; }

    // Draws the picture again after its pixels changed in place.
    void invalidate() { changed(); }

    // The drawer's note on the region shown; cleared with each new picture.
    RegionMemo& memo() const { return memo_; }

private:
    core::types::Ref<BitmapData> data_;
    bool has_source_ = false;
    Region source_;
    bool smoothing_ = true;
    mutable RegionMemo memo_;
};

}  // namespace platform
