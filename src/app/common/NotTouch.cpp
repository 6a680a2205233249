/*
 * Looks up "bg" at construction and hooks five pointer events to it on attach; without a "bg" the
 * node attaches but hooks nothing.
 */
#include "app/common/NotTouch.h"

#include "core/events/MouseEvent.h"

namespace app::common {

using core::events::MouseEvent;

void NotTouch::constructor() { bg = getChildByName("bg"); }

void NotTouch::addToRoot(core::events::Event& e) {
    Node::addToRoot(e);
    if (!bg) return;
    for (const char* type : {MouseEvent::CLICK, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_OVER,
                             MouseEvent::MOUSE_UP})
        addEvent(bg.get(), type);
}

}  // namespace app::common
