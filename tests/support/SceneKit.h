#pragma once
// The root of a test scene and the node makers its builders use: a picture,
// an empty group, or any node, each placed at (x, y) on top of its parent.

#include "core/display/Clip.h"
#include "core/display/Sprite.h"

namespace support {

struct SceneKit {
    core::types::Ref<core::display::Clip> root;

    template <class T>
    core::types::Ref<T> add(const core::types::Ref<core::display::Clip>& parent, core::types::Ref<T> node, double x,
                            double y) {
        node->set_x(x);
        node->set_y(y);
        parent->addChild(node);
        return node;
    }
    core::types::Ref<core::display::Sprite> sprite(const core::types::Ref<core::display::Clip>& parent, int image,
                                                   double x, double y) {
        return add(parent, core::display::Clip::create<core::display::Sprite>(image), x, y);
    }
    core::types::Ref<core::display::Clip> group(const core::types::Ref<core::display::Clip>& parent, double x = 0,
                                                double y = 0) {
        return add(parent, core::display::Clip::create<core::display::Clip>(), x, y);
    }
};

}  // namespace support
