/*
 * Keeps the listeners of the stage and calls them in the order they were added. A display frame
 * first drains the main queue and then dispatches the frame event; unloading dispatches one last
 * event and then silences the stage for good. Subscriptions reach the stage through a shared
 * pointer cell, so they may outlive it.
 */
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/MainQueue.h"

namespace platform {

using core::types::Function;
using core::types::Ref;
using core::types::Value;

void Stage::addEventListener(const std::string& type, const Ref<Function>& listener) {
    // A listener is held once for each type, so one removal is enough.
    if (!listener || hasEventListener(type, listener)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{type, listener}));
}

void Stage::removeEventListener(const std::string& type, const Ref<Function>& listener) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The flag is set before the entry is erased, because a dispatch in progress may still
        // hold it in its snapshot.
        if ((*it)->type == type && (*it)->listener == listener) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
    }
}

bool Stage::hasEventListener(const std::string& type, const Ref<Function>& listener) const {
    for (const auto& e : entries_)
        if (e->type == type && e->listener == listener) return true;
    return false;
}

int Stage::listenerCount(const std::string& type) const {
    int n = 0;
    for (const auto& e : entries_)
        if (type.empty() || e->type == type) ++n;
    return n;
}

void Stage::dispatchEvent(const std::string& type, const Value& data) {
    if (unloaded_) return;
    // A snapshot: listeners added meanwhile wait for the next dispatch, and
    // the removed ones are skipped through their flag.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_)
        if (e->type == type) snapshot.push_back(e);
    // The type comes first and the data second; the wrapper made by listen() picks out the second.
    const std::vector<Value> args{Value(type), data};
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        Ref<Function> keep = e->listener;
        keep->call(args);
    }
}

// A subscription ended after this finds no stage and does nothing.
Stage::~Stage() { *self_ = nullptr; }

Subscription Stage::listen(const std::string& type, std::function<void(const Value&)> fn) {
    Ref<Function> listener = Function::of([fn = std::move(fn)](const std::vector<Value>& args) {
        fn(args.size() > 1 ? args[1] : Value());
        return Value();
    });
    addEventListener(type, listener);
    return Subscription([stage = std::weak_ptr<Stage*>(self_), type, listener] {
        if (auto s = stage.lock(); s && *s) (*s)->removeEventListener(type, listener);
    });
}

Stage::Size Stage::fitToScreen(int screenWidth, int screenHeight, int designWidth, int designHeight) {
    if (designWidth <= 0 || designHeight <= 0) return {1, 1};
    // Title bar and borders are not part of the usable area.
    constexpr double MARGIN = 0.92;
    // The tighter side decides. An 800 x 600 design on a 1920 x 1080 screen allows 2.4 by width
    // and 993.6 / 600 = 1.656 by height, giving 1325 x 994.
    const double scale = std::min(screenWidth / double(designWidth), screenHeight * MARGIN / designHeight);
    Size s{int(std::lround(designWidth * scale)), int(std::lround(designHeight * scale))};
    // A very narrow side can round to 0, so each is raised to at least 1.
    s.width = std::max(s.width, 1);
    s.height = std::max(s.height, 1);
    return s;
}

void Stage::runDisplayFrame() {
    if (unloaded_) return;
    // Drained first, so that work handed over by other threads is visible to this frame's
    // listeners.
    MainQueue::instance().drain();
    dispatchEvent(ENTER_FRAME);
}

void Stage::runUnload() {
    if (unloaded_) return;
    dispatchEvent(UNLOAD);
    // Set after the dispatch, which would otherwise return without calling the unload listeners.
    unloaded_ = true;
}

}  // namespace platform
