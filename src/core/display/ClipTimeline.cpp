/*
 * Grows the node's frame list on demand, hangs names, items and callbacks on frames, and moves
 * `currentFrame` among them. Each move ends in `set_currentFrame`, which clamps the index and
 * applies the frame unless it is the one last recorded in `___prev_frame`. Playback is a state
 * plus a listener on `Event::ANIMATION`: while the node has a root, each event steps one frame
 * forward or back. Without a root only the state is kept, and `set_root` joins the listener on
 * attachment.
 */
#include "core/display/Clip.h"

#include "config/Options.h"
#include "core/display/clip/ClipFrame.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/utils/Trace.h"

// The timeline: building, frame applications and playback.

namespace core::display {

using core::events::Event;
using core::events::Listener;
using core::display::clip::ClipFrame;
using core::display::clip::clip_frame::FrameItemClip;
using core::types::make;
using core::types::Ref;

// ---- Timeline: building --------------------------------------------------

void Clip::create_frames(int n) {
    // `n` is an index, so `create_frames(4)` on an empty timeline makes five frames. A negative
    // `n` adds none, but the list itself then exists.
    if (!frames) frames.emplace();
    while (static_cast<int>(frames->size()) < n + 1) frames->push_back(make<ClipFrame>());
}

void Clip::setFrameLabel(int frame, const std::string& label) {
    create_frames(frame);
    // A negative index made no frame above, so indexing with it would run outside the list.
    if (frame < 0) {
        TRACE("setFrameLabel: no frame ", frame);
        return;
    }
    (*frames)[frame]->name = label;
}

void Clip::addInFrames(int first, int last, const Ref<FrameItemClip>& item) {
    create_frames(last);
    if (!item) {
        TRACE("addInFrames: no item");
        return;
    }
    // A range of -2 to 1 fills frames 0 and 1; a negative `last` fills none.
    for (int i = std::max(first, 0); i <= last; ++i) (*frames)[i]->addItem(item);
}

void Clip::setFrameCallback(int frame, std::function<void()> fn) {
    create_frames(frame);
    if (frame < 0) {
        TRACE("setFrameCallback: no frame ", frame);
        return;
    }
    (*frames)[frame]->callback = std::move(fn);
}

void Clip::setFramesCallback(const std::vector<int>& list, const std::function<void()>& fn) {
    for (int f : list) setFrameCallback(f, fn);
}

// ---- Timeline: frame applications ----------------------------------------

uint32_t Clip::beginFrameApplication(const Ref<ClipFrame>& frame) {
    ___prev_frame = frame;
    // An item stays held back only while each newly applied frame still holds it; the first frame
    // without it releases it.
    std::erase_if(heldBack_, [&](const Ref<FrameItemClip>& i) { return !frame->holds(i.get()); });
    return ++frame_applies_;
}

bool Clip::isItemHeldBack(const FrameItemClip* item) const {
    for (const auto& i : heldBack_)
        if (i.get() == item) return true;
    return false;
}

void Clip::set_frame_item(const Ref<FrameItemClip>& item) {
    ___frame_item = item;
}

// ---- Timeline: playback --------------------------------------------------

int Clip::get_totalFrames() const {
    return frames ? static_cast<int>(frames->size()) : 0;
}

int Clip::set_currentFrame(int frame) {
    // With five frames, 9 becomes 4 and -3 becomes 0. With none, `last` is 0, so `currentFrame`
    // still gets a valid start value.
    const int last = std::max(0, get_totalFrames() - 1);
    const int f = frame < 0 ? 0 : frame > last ? last : frame;
    currentFrame = f;
    if (frames && f < static_cast<int>(frames->size())) {
        // The frame records itself as shown as its application begins, so
        // a handler or callback that shows it again does nothing, and one
        // that jumps elsewhere leaves that other frame shown and recorded.
        Ref<ClipFrame> fr = (*frames)[f];
        if (fr && fr != ___prev_frame) {
            // Handlers run by the frame may drop the last outside reference to this node.
            Ref<Clip> self(this);
            fr->apply(*this);
        }
    }
    // This is the clamped request; a handler may have moved `currentFrame` elsewhere by now.
    return f;
}

void Clip::gotoAndStop(int frame) {
    // Stopping comes first, so a handler of the new frame that calls `play` has the last word.
    // `gotoAndPlay` is the reverse: its `play` overrides a `stop` made there.
    stop();
    set_currentFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    set_currentFrame(frame);
    play();
}

int Clip::getFrameIndex(const std::string& label) const {
    if (!frames) return -1;
    // When several frames share a label, the lowest index wins.
    for (size_t i = 0; i < frames->size(); ++i)
        if ((*frames)[i]->name == label) return static_cast<int>(i);
    return -1;
}

bool Clip::gotoToLabel(const std::string& label) {
    const int i = getFrameIndex(label);
    if (i < 0) return false;
    stop();
    set_currentFrame(i);
    return true;
}

std::string Clip::get_currentFrameLabel() const {
    if (!frames || currentFrame < 0 || currentFrame >= static_cast<int>(frames->size())) return "";
    return (*frames)[currentFrame]->name;
}

void Clip::play() {
    if (play_state == STATE_PLAY) return;
    play_state = STATE_PLAY;
    if (root) joinAnimation();
}

void Clip::playBack() {
    if (play_state == STATE_PLAY_BACK) return;
    play_state = STATE_PLAY_BACK;
    if (root) joinAnimation();
}

void Clip::stop() {
    if (play_state == STATE_STOP) return;
    play_state = STATE_STOP;
    if (root) leaveAnimation();
}

bool Clip::isPlay() const {
    // False for backward playback and for a single frame, even though the state is set.
    return play_state == STATE_PLAY && get_totalFrames() > 1;
}

void Clip::nextFrame() {
    // Wraps round: with five frames, 4 is followed by 0, and `prevFrame` goes from 0 to 4.
    set_currentFrame(currentFrame >= get_totalFrames() - 1 ? 0 : currentFrame + 1);
}

void Clip::prevFrame() {
    set_currentFrame(currentFrame <= 0 ? get_totalFrames() - 1 : currentFrame - 1);
}

void Clip::event_play(Event&) {
    if (play_state == STATE_STOP || !root) {
        leaveAnimation();
        return;
    }
    Ref<Clip> self(this);
    if (play_state == STATE_PLAY)
        nextFrame();
    else
        prevFrame();
}

double Clip::get_ifps() const {
    return config::Options::IFPS;
}

Listener Clip::playListener() {
    // Joining and leaving each build the listener here, so that removal names the same object and
    // method as the addition.
    return Listener::bind(this, &Clip::event_play);
}

void Clip::joinAnimation() {
    addEventListener(Event::ANIMATION, playListener());
}

void Clip::leaveAnimation() {
    removeEventListener(Event::ANIMATION, playListener());
}

}  // namespace core::display
