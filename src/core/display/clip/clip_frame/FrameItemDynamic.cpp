/*
 * Makes the item's node by reflection from a class handle, and falls back to a plain Clip so that
 * createClip always has a node to set up.
 */
#include "core/display/clip/clip_frame/FrameItemDynamic.h"

#include "core/display/Clip.h"
#include "core/utils/ClassUtils.h"
#include "core/utils/Trace.h"

namespace core::display::clip::clip_frame {

using core::types::Ref;

Ref<Clip> FrameItemDynamic::newNode() {
    const std::vector<core::types::Value> none;
    core::types::Value v = core::utils::ClassUtils::createInstance(cls, args ? args->items : none);
    // The cast gives null for an instance that is not a Clip.
    if (Ref<Clip> node = v.as<Clip>()) return node;
    TRACE("FrameItemDynamic \"", name, "\": ", cls ? cls->name : std::string("no class"),
          " made no node; a plain node stands in");
    return Clip::create<Clip>();
}

}  // namespace core::display::clip::clip_frame
