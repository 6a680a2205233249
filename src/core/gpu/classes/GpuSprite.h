#pragma once
// A container of the GPU layer for one node. The node's container keeps an
// empty inner sprite at position 0 (made with it by the display back end),
// so the node's child i stands at position i + 1; `children` mirrors what
// the container shows, in order, the inner sprite first.

#include <vector>

#include "core/gpu/classes/GpuDisplayObject.h"

namespace core::gpu::classes {

class GpuSprite : public GpuDisplayObject {
public:
    // Has the bridge make an empty sprite.
    GpuSprite(core::types::Ref<GpuBridge> bridge, core::display::Clip* clip = nullptr);

    // Appends the adapter's object to this sprite, and the adapter to
    // `children` unless it is held already.
    void addChild(const core::types::Ref<core::display::IDisplayObject>& child) override;
    // Takes it out, and drops it from `children`.
    void removeChild(const core::types::Ref<core::display::IDisplayObject>& child) override;
    // Moves it to position i + 1, behind the inner sprite.
    void setChildIndex(const core::types::Ref<core::display::IDisplayObject>& child, int i) override;
    // The adapter shown at position i + 1, null past the end.
    core::display::IDisplayObject* getChildAt(int i) const override;
    // The node's picture or text, added after what the sprite holds: for a
    // node with a drawable (which has no children) at position 1. Each
    // replaces the drawable shown before; `removeDrawable` drops it.
    void addImage(const core::display::clip::Graphics& image) override;
    core::types::Ref<core::display::IDisplayText> addTextField(const core::display::clip::Graphics& text) override;
    void removeDrawable() override;

    std::vector<core::types::Ref<GpuDisplayObject>> children;

private:
    core::types::Ref<GpuDisplayObject> drawable_;
    int indexOf(const GpuDisplayObject* child) const;
    void drop(const GpuDisplayObject* child);
};

}  // namespace core::gpu::classes
