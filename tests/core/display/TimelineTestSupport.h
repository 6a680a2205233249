#pragma once
// Shared helpers of the timeline, sprite and text tests: timelines built by
// hand, a table of image regions standing in for the image store, ticks of
// the global dispatcher, and a fixture that leaves the global dispatchers
// empty after each test.

#include <map>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "core/display/clip/ClipFrame.h"
#include "core/display/clip/IImageSource.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/events/EventDispatcher.h"
#include "core/events/MouseEvent.h"

namespace timeline_test {

using core::display::clip::ClipCache;
using core::display::clip::ClipFrame;
using core::display::clip::IImageSource;
using core::display::clip::clip_frame::FrameItemClip;
using core::display::clip::clip_frame::Position;
using core::events::MouseEvent;
using core::types::make;
using scene_test::childNames;
using scene_test::Clip;
using scene_test::Event;
using scene_test::Listener;
using scene_test::makeRoot;
using scene_test::named;
using scene_test::nameOf;
using scene_test::Ref;

// A plain item; its node takes the item's name.
inline Ref<FrameItemClip> item(const std::string& name) {
    return make<FrameItemClip>(name, Clip::BLEND_MODE_NORMAL);
}

// A keyframe at x (everything else neutral) with a depth.
inline Ref<Position> at(double x, int depth = 0) {
    return make<Position>(x, 0, 0, 1, 1, 1, depth);
}

// One logic tick: "animation", then "update", on the global dispatcher.
inline void tick() {
    Event::event_dispatcher()->invoke(make<Event>(Event::ANIMATION));
    Event::event_dispatcher()->invoke(make<Event>(Event::UPDATE));
}

// Image regions by index, as the image store would give them.
class ImageTable : public IImageSource {
public:
    ImageTable() { previous_ = install(this); }
    ~ImageTable() override {
        if (current() == this) install(previous_);
    }
    void add(int index, double width, double height) {
        regions[index] = make<ClipCache>(nullptr, index, 0, 0, width, height);
    }
    Ref<ClipCache> getImageByIndex(int index) override {
        auto it = regions.find(index);
        return it == regions.end() ? nullptr : it->second;
    }
    // The regions carry their size only: there are no bitmaps.
    Ref<platform::BitmapData> getBitmapData(int) override { return nullptr; }
    std::map<int, Ref<ClipCache>> regions;

private:
    IImageSource* previous_ = nullptr;
};

// A node class that counts its live instances and the events it hears.
class Counted : public Clip {
    TOL_NODE(Counted, Clip)
public:
    static inline int live = 0;
    int heard = 0;
    void onEvent(Event&) { ++heard; }
    ~Counted() override { --live; }

protected:
    Counted() { ++live; }
};

// A recording back end and empty global dispatchers around each test.
class TimelineTest : public scene_test::SceneTest {
protected:
    void TearDown() override {
        Event::event_dispatcher()->clear();
        MouseEvent::event_dispatcher()->clear();
    }
};

}  // namespace timeline_test
