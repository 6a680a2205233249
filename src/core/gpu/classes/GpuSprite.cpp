/*
 * Keeps a GPU sprite and the `children` list in step: each change goes to the bridge first and is
 * then repeated on the list, which answers lookups without asking the layer. A drawable is an
 * ordinary entry of that list, with `drawable_` as a second link so that it can be found and
 * replaced. Display objects of other back ends fail the cast and are ignored.
 */
#include "core/gpu/classes/GpuSprite.h"

#include <algorithm>

#include "core/display/clip/Graphics.h"
#include "core/gpu/classes/GpuImage.h"
#include "core/gpu/classes/GpuTextField.h"

namespace core::gpu::classes {

using core::display::IDisplayObject;
using core::display::IDisplayText;
using core::display::clip::Graphics;
using core::types::make;
using core::types::Ref;

GpuSprite::GpuSprite(Ref<GpuBridge> bridge, core::display::Clip* clip) : GpuDisplayObject(std::move(bridge), clip) {
    hold(call(GpuBridge::createSprite, {}));
}

int GpuSprite::indexOf(const GpuDisplayObject* child) const {
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<int>(i);
    return -1;
}

void GpuSprite::drop(const GpuDisplayObject* child) {
    const int at = indexOf(child);
    if (at >= 0) children.erase(children.begin() + at);
}

void GpuSprite::addChild(const Ref<IDisplayObject>& child) {
    Ref<GpuDisplayObject> c = core::types::ref_cast<GpuDisplayObject>(child);
    if (!c) return;
    call(GpuBridge::addChildIn, {item, c->item});
    // The layer puts a held object on top again; so does the list.
    drop(c.get());
    children.push_back(c);
}

void GpuSprite::removeChild(const Ref<IDisplayObject>& child) {
    Ref<GpuDisplayObject> c = core::types::ref_cast<GpuDisplayObject>(child);
    if (!c) return;
    call(GpuBridge::removeChildFrom, {item, c->item});
    drop(c.get());
}

void GpuSprite::setChildIndex(const Ref<IDisplayObject>& child, int i) {
    Ref<GpuDisplayObject> c = core::types::ref_cast<GpuDisplayObject>(child);
    if (!c) return;
    const int from = indexOf(c.get());
    if (from < 0) return;
    // The bridge gets the position unclamped; only the list's copy is limited below.
    call(GpuBridge::setSpriteChildIndex, {item, c->item, i + 1});
    // Kept inside the list, as the layer keeps it.
    const int to = std::clamp(i + 1, 0, int(children.size()) - 1);
    children.erase(children.begin() + from);
    children.insert(children.begin() + to, c);
}

IDisplayObject* GpuSprite::getChildAt(int i) const {
    if (i < 0 || i + 1 >= int(children.size())) return nullptr;
    return children[i + 1].get();
}

void GpuSprite::addImage(const Graphics& image) {
    removeDrawable();
    // The old drawable is already gone here, so a Graphics without an image leaves the node with
    // none.
    if (!image.image) return;
    drawable_ = make<GpuImage>(bridge(), clip, image.index, *image.image);
    addChild(drawable_);
}

Ref<IDisplayText> GpuSprite::addTextField(const Graphics& text) {
    removeDrawable();
    auto field = make<GpuTextField>(bridge(), clip, text);
    drawable_ = field;
    addChild(field);
    return field;
}

void GpuSprite::removeDrawable() {
    if (!drawable_) return;
    removeChild(drawable_);
    drawable_.reset();
}

}  // namespace core::gpu::classes
