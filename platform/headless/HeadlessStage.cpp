/*
 * Stores the size and full-screen state a test sets and dispatches the matching events. State
 * changes before the dispatch, so listeners already read the new values.
 */
#include "platform/headless/HeadlessStage.h"

namespace platform::headless {

void HeadlessStage::setSize(int width, int height, bool announce) {
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    if (changed && announce) dispatchEvent(RESIZE);
}

void HeadlessStage::setFocus(bool focused) { dispatchEvent(focused ? ACTIVATE : DEACTIVATE); }

void HeadlessStage::setFullScreen(bool on) {
    if (on == full_screen_) return;
    full_screen_ = on;
    dispatchEvent(FULL_SCREEN, on);
}

}  // namespace platform::headless
