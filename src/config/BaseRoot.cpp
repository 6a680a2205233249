#include "config/BaseRoot.h"

#include "core/events/Listener.h"
#include "core/events/MouseEvent.h"

namespace config {

using core::events::Event;
using core::events::EventDispatcher;
using core::events::Listener;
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
    for (int f : {FRAME_HEADBAND, FRAME_LOBBY, FRAME_GAME}) setFrameCallback(f, [this] { event_stop(); });
}

void BaseRoot::addToRoot(Event& e) {
    Node::addToRoot(e);
    // The coin shop starts polling the store here once it exists.
    setFrame(FRAME_HEADBAND);
}

void BaseRoot::setFrame(int index) {
    if (index == prev_frame_index) {
        // The screen shown again from scratch: everything on the root goes,
        // and so do all per-tick and scroll subscriptions.
        gotoAndStop(FRAME_NONE);
        Event::event_dispatcher()->clear();
        core::events::MouseEvent::event_dispatcher()->clear();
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
    eventDispatcher->invoke(make<Event>(EVENT_STOP));
    stop();
    if (currentFrame == FRAME_LOBBY && !first_play) {
        // The stars dialog opens here, and the first time the theme starts,
        // once dialogs and the sound player exist.
        first_play = true;
    }
}

// ---- stand-in timeline ---------------------------------------------------

void BaseRoot::createFrames(int frame) {
    if (frame < 0) return;
    if (frame >= frame_count) {
        frame_count = frame + 1;
        labels_.resize(frame_count);
        callbacks_.resize(frame_count);
    }
}

void BaseRoot::setFrameLabel(int frame, const std::string& label) {
    createFrames(frame);
    if (frame >= 0) labels_[frame] = label;
}

void BaseRoot::setFrameCallback(int frame, std::function<void()> fn) {
    createFrames(frame);
    if (frame >= 0) callbacks_[frame] = std::move(fn);
}

int BaseRoot::getFrameIndex(const std::string& label) const {
    for (int i = 0; i < frame_count; ++i)
        if (labels_[i] == label) return i;
    return -1;
}

void BaseRoot::play() {
    play_state = STATE_PLAY;
    Event::event_dispatcher()->addEventListener(Event::ANIMATION, Listener::bind(this, &BaseRoot::animation));
}

void BaseRoot::playBack() {
    play_state = STATE_PLAY_BACK;
    Event::event_dispatcher()->addEventListener(Event::ANIMATION, Listener::bind(this, &BaseRoot::animation));
}

void BaseRoot::stop() {
    play_state = STATE_STOP;
    Event::event_dispatcher()->removeEventListener(Event::ANIMATION, Listener::bind(this, &BaseRoot::animation));
}

void BaseRoot::gotoAndStop(int frame) {
    stop();
    if (frame < 0 || frame >= frame_count || frame == currentFrame) return;
    showFrame(frame);
}

void BaseRoot::animation(Event&) {
    if (frame_count == 0) return;
    if (play_state == STATE_PLAY)
        showFrame(currentFrame + 1 < frame_count ? currentFrame + 1 : 0);
    else if (play_state == STATE_PLAY_BACK)
        showFrame(currentFrame > 0 ? currentFrame - 1 : frame_count - 1);
}

void BaseRoot::showFrame(int frame) {
    currentFrame = frame;
    if (frame < frame_count && callbacks_[frame]) {
        auto fn = callbacks_[frame];
        fn();
    }
}

}  // namespace config
