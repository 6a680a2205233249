/*
 * Keeps a frame's layout in step with the window: attaching subscribes to the root's resize event
 * and lays out once, and each layout settles the mode before anything uses it.
 */
#include "app/BasicFrame.h"

#include "platform/Stage.h"

namespace app {

int BasicFrame::pageMode(int w, int h) {
    // Rejects a zero height before the division. 640 x 960 gives mode 1, 641 x 960 mode 0.
    if (w <= 0 || h <= 0) return 0;
    return double(w) / double(h) == MODE_1_RATIO ? 1 : 0;
}

double BasicFrame::set_scaleY(double) { return Node::set_scaleY(mode == 1 ? MODE_1_SCALE_Y : 1); }

void BasicFrame::addToRoot(core::events::Event& e) {
    Node::addToRoot(e);
    addEvent(get_root(), core::events::Event::RESIZE);
    resize();
}

void BasicFrame::removeFromRoot(core::events::Event& e) { Node::removeFromRoot(e); }

void BasicFrame::resize(core::events::Event&) { resize(); }

void BasicFrame::resize() {
    // The window's size as the root's stretch reads it, in the same units.
    platform::Stage* stage = platform::Stage::current();
    mode = stage ? pageMode(stage->stageWidth(), stage->stageHeight()) : 0;
    resizeMode(mode);
    // The override discards the 1; calling it applies the new mode's scale.
    set_scaleY(1);
}

}  // namespace app
