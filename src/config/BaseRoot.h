#pragma once
// The application root: the screen machine over the root timeline (intro,
// lobby, match) and the owner of the four services for the whole run.
// Reached as `BaseRoot::base_root` or as the `root` of any attached node.
// `core::Root` is its one subclass and builds it: the root timeline
// (`Structure::S_Model`) is filled before this class's construction, which
// loads the match tuning record, builds the node base, sets `base_root`,
// makes the services (analytics, coin shop, social login, player profile),
// looks up its labelled frames and makes `event_stop` their callback.
//
// Screens are asked for only through `setFrame`. The timeline slides one
// frame per logic tick towards the frame asked for and `event_stop` stops
// it on arrival; asking again for the frame asked for last rebuilds that
// screen at once (the hard reset).

#include <functional>

#include "app/profile/AppProfile.h"
#include "billing/PaymentSystem.h"
#include "core/display/common/Node.h"
#include "core/events/Event.h"
#include "core/types/Function.h"
#include "core/types/RefCounted.h"
#include "core/utils/Static.h"
#include "facebook/Facebook.h"
#include "statistics/Statistics.h"

namespace config {

class BaseRoot : public core::display::common::Node {
    TOL_NODE_CLASS(BaseRoot)

public:
    static constexpr const char* EVENT_STOP = "event_stop";
    static constexpr const char* THEME = "tolvane_theme_02.mp3";
    static constexpr int FRAME_NONE = 0;
    static inline core::utils::Static<int> FRAME_HEADBAND{0};
    static inline core::utils::Static<int> FRAME_LOBBY{0};
    static inline core::utils::Static<int> FRAME_GAME{0};

    // The one application root, set by its constructor right after the
    // node base is built.
    static inline core::utils::Static<core::types::Ref<BaseRoot>> base_root;

    ~BaseRoot() override;

    // Asks for a screen: one of the three labelled frames. The frame asked
    // for last again: the hard reset (frame 0, both global dispatchers
    // cleared, then the frame, whose callback runs at once). Otherwise the
    // timeline plays backward when the frame asked for last is the match
    // frame, forward else, and the frame is remembered.
    void setFrame(int index);
    // The arrival callback of the labelled frames: acts only on the frame
    // asked for last, so a labelled frame passed on the way is passed by.
    // Announces "event_stop" to the root's own listeners, stops, and on the
    // first lobby arrival starts the theme. (The stars dialog it is to
    // offer in the lobby is still the content's stand-in.)
    void event_stop();
    // The theme music, restarted by itself each time a music channel ends.
    void playBackground();
    // `playBackground` as a music end callback (the jingles' too), made once.
    const core::types::Ref<core::types::Function>& get_theme_again();

    void addToRoot(core::events::Event& e) override;

    int get_prev_frame_index() const { return prev_frame_index; }
    bool get_first_play() const { return first_play; }

    // The services, made in the constructor and kept for the whole run.
    core::types::Ref<statistics::Statistics> statistics;
    core::types::Ref<billing::PaymentSystem> pay_system;
    core::types::Ref<facebook::Facebook> facebook;
    core::types::Ref<app::profile::AppProfile> app_profile;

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

protected:
    BaseRoot() = default;
    void construct() override;

private:
    // After the hard reset cleared the global dispatchers.
    void keepOwnSubscriptions();

    // The frame last asked for with `setFrame`.
    int prev_frame_index = FRAME_NONE;
    // The theme has been started.
    bool first_play = false;
    // The hard reset's jump to the empty frame is running.
    bool resetting_ = false;
    // `playBackground` as the music's end callback, made once.
    core::types::Ref<core::types::Function> theme_again_;
    Container container_;
};

}  // namespace config
