/*
 * Makes containers on the display list in force and puts the root's container on its stage,
 * installing itself for its own lifetime. Without a list, or given a root of another back end, it
 * does nothing.
 */
#include "core/display/NativeDisplayBackend.h"

#include "core/display/NativeDisplayObject.h"
#include "platform/DisplayList.h"

namespace core::display {

using core::types::make;
using core::types::ref_cast;
using core::types::Ref;
using platform::DisplayList;

NativeDisplayBackend::NativeDisplayBackend() {
    previous_ = install(this);
}

NativeDisplayBackend::~NativeDisplayBackend() {
    // A back end installed later stays in force if this one is destroyed first; restoring here
    // regardless would displace it.
    if (current() == this) install(previous_);
}

Ref<IDisplayObject> NativeDisplayBackend::createContainer() {
    DisplayList* list = DisplayList::current();
    if (!list) return nullptr;
    return make<NativeDisplayObject>(list->createContainer());
}

void NativeDisplayBackend::addToStage(const Ref<IDisplayObject>& root) {
    DisplayList* list = DisplayList::current();
    auto r = ref_cast<NativeDisplayObject>(root);
    if (!list || !r) return;
    const Ref<platform::DisplayContainer>& stage = list->stage();
    // The stage shows one root.
    while (stage->numChildren() > 0) stage->removeChild(Ref<platform::DisplayObject>(stage->getChildAt(0)));
    stage->addChild(r->container());
}

}  // namespace core::display
