#include "modules/gpu/framework/Image.h"

#include "modules/gpu/framework/Painter.h"

namespace modules::gpu::framework {

void Image::paint(Painter& painter, const Affine& parent, double alpha, platform::BlendMode blend) {
    // A released texture is made again when drawn (its owner makes it
    // before the frame as a rule).
    if (region_.texture && region_.texture->evicted()) region_.texture->makeResident();
    if (!drawable()) return;
    Affine m;
    double a;
    platform::BlendMode b;
    if (!drawState(parent, alpha, blend, m, a, b)) return;
    painter.picture(*region_.texture, region_.x, region_.y, region_.width, region_.height, region_.width,
                    region_.height, m, a, b, &quad_);
}

}  // namespace modules::gpu::framework
