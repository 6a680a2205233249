#include "modules/gpu/framework/Image.h"

#include "modules/gpu/framework/Painter.h"

namespace modules::gpu::framework {

void Image::paint(Painter& painter, const Affine& parent, double alpha, platform::BlendMode blend) {
    if (!drawable()) return;
    Affine m;
    double a;
    platform::BlendMode b;
    if (!drawState(parent, alpha, blend, m, a, b)) return;
    painter.picture(*region_.texture, region_.x, region_.y, region_.width, region_.height, region_.width,
                    region_.height, m, a, b, &quad_);
}

}  // namespace modules::gpu::framework
