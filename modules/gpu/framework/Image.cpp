#include "modules/gpu/framework/Image.h"

namespace modules::gpu::framework {

void Image::describe(Placement& r) const {
    DisplayNode::describe(r);
    // The region's texture lives while the image holds it; a new region
    // is read again before the record draws.
    r.texture = region_.texture.get();
    r.rx = region_.x, r.ry = region_.y, r.rw = region_.width, r.rh = region_.height;
}

void Image::draw(DrawList& list, const DrawState& parent) {
    if (!listed()) return;
    take();
    list.add(*this, Placement::IMAGE, parent);
}

}  // namespace modules::gpu::framework
