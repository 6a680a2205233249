/*
 * Registers the given handler with the target on construction, and later uses the unretained form
 * kept in fun to take it back.
 */
#include "core/display/common/EventParams.h"

namespace core::display::common {

EventParams::EventParams(std::string t, Clip* subscriber, Clip* target, const core::events::Listener& handler)
    : type(std::move(t)), fun(handler.unretained()) {
    if (target == subscriber)
        self_ = target;
    else
        held_ = core::types::Ref<Clip>(target);
    if (Clip* p = get_parent()) {
        p->addEventListener(type, handler);
        acting = true;
    }
}

void EventParams::removeEvent() {
    if (!acting) return;
    // Cleared before calling out, so a nested removeEvent returns at once.
    acting = false;
    if (Clip* p = get_parent()) p->removeEventListener(type, fun);
}

}  // namespace core::display::common
