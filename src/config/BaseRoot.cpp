#include "config/BaseRoot.h"

#include "core/events/MouseEvent.h"

namespace config {

using core::events::Event;
using core::types::make;

void BaseRoot::construct() {
    // The match tuning record loads here, before the node base, once it
    // exists (GameConfig::load).
    Node::construct();
    base_root = this;
    // The services (statistics, pay_system, facebook, app_profile) are made
    // here, in that order, once they exist.
    FRAME_HEADBAND = getFrameIndex("first");
    FRAME_LOBBY = getFrameIndex("lobby");
    FRAME_GAME = getFrameIndex("game");
    setFramesCallback({FRAME_HEADBAND, FRAME_LOBBY, FRAME_GAME}, [this] { event_stop(); });
}

void BaseRoot::addToRoot(Event& e) {
    Node::addToRoot(e);
    // The coin shop starts polling the store here once it exists.
    setFrame(FRAME_HEADBAND);
}

void BaseRoot::setFrame(int index) {
    if (index == prev_frame_index) {
        // The screen shown again from scratch: everything on the root goes,
        // and so do all scroll and per-tick subscriptions.
        gotoAndStop(FRAME_NONE);
        core::events::MouseEvent::event_dispatcher()->clear();
        Event::event_dispatcher()->clear();
        gotoAndStop(index);
        return;
    }
    if (prev_frame_index == FRAME_GAME)
        playBack();
    else
        play();
    prev_frame_index = index;
}

void BaseRoot::event_stop() {
    get_eventDispatcher()->invoke(make<Event>(EVENT_STOP));
    stop();
    if (get_currentFrame() == FRAME_LOBBY && !first_play) {
        // The stars dialog opens here, and the first time the theme starts,
        // once dialogs and the sound player exist.
        first_play = true;
    }
}

}  // namespace config
