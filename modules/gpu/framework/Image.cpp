#include "modules/gpu/framework/Image.h"

namespace modules::gpu::framework {

void Image::draw(DrawList& list, const DrawState& parent, bool force) {
    if (!listed()) return;
    DrawItem& item = list.item(slot_);
    if (!take(force)) return;
    // A released texture is made again when drawn (its owner makes it
    // before the frame as a rule).
    if (region_.texture && region_.texture->evicted()) region_.texture->makeResident();
    item.clear();
    if (!parent.shows || !drawable()) return;
    const DrawState s = drawState(parent);
    if (!s.shows) return;
    list.picture(item, *region_.texture, region_.x, region_.y, region_.width, region_.height, region_.width,
                 region_.height, s.m, s.alpha, s.blend, s.clip);
}

}  // namespace modules::gpu::framework
