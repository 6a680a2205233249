#pragma once
// A picture: a leaf node showing one image of the image store by image
// index, an atlas region or a downloaded picture. Its bounds are the
// region's width and height; a negative index, or an index without a
// region, shows nothing and leaves the bounds at the origin.
//
//   auto icon = Clip::create<Sprite>(12);

#include "core/display/Clip.h"

namespace core::display {

class Sprite : public Clip {
    TOL_NODE(Sprite, Clip)

protected:
    explicit Sprite(int index) : index_(index) {}
    void constructor();

private:
    int index_;
};

}  // namespace core::display
