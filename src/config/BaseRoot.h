#pragma once
// The application root: the screen machine over the root timeline (intro,
// lobby, match) and the owner of the services for the whole run. Reached as
// `BaseRoot::base_root`. `core::Root` is its one subclass and builds it:
// the root timeline (`Structure::S_Model`) is filled before this class's
// construction, which looks up its labelled frames. An event-handling node.

#include "core/display/common/Node.h"
#include "core/events/Event.h"
#include "core/types/RefCounted.h"
#include "core/utils/Static.h"

namespace config {

class BaseRoot : public core::display::common::Node {
    TOL_NODE_CLASS(BaseRoot)

public:
    static constexpr const char* EVENT_STOP = "event_stop";
    static constexpr int FRAME_NONE = 0;
    static inline core::utils::Static<int> FRAME_HEADBAND{0};
    static inline core::utils::Static<int> FRAME_LOBBY{0};
    static inline core::utils::Static<int> FRAME_GAME{0};

    // The one application root, set by its constructor.
    static inline core::utils::Static<core::types::Ref<BaseRoot>> base_root;

    // Asks for a screen (one of the three labelled frames).
    void setFrame(int index);
    // The arrival callback of the labelled frames.
    void event_stop();

    // The frame last asked for with `setFrame`.
    int prev_frame_index = 0;
    bool first_play = false;

    // The window-side container of the root: the window's scale and offset
    // go here, never to the node, so the scene graph stays in design units.
    // On a display back end it is an object of its own (`display`) that
    // holds the root node's container and that the window shows; each value
    // is written to it too.
    struct Container {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
        core::types::Ref<core::display::IDisplayObject> display;
        void setX(double v) {
            x = v;
            if (display) display->setX(v);
        }
        void setY(double v) {
            y = v;
            if (display) display->setY(v);
        }
        void setScaleX(double v) {
            scaleX = v;
            if (display) display->setScaleX(v);
        }
        void setScaleY(double v) {
            scaleY = v;
            if (display) display->setScaleY(v);
        }
    };
    Container* ___getNativeContainer() { return &container_; }

    void addToRoot(core::events::Event& e) override;

protected:
    BaseRoot() = default;
    void construct() override;

private:
    Container container_;
};

}  // namespace config
