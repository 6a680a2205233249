#pragma once
// The pointer, wheel and touch events, and the input state and handlers
// behind them (all static).
//
// What they need of the running program (the window, the root, the pause,
// the window mapping) comes through the installed `InputHost`.
//
// The window's input reaches the handlers below as typed events
// (platform/Input.h), which `init` listens to; a pointer event carries its
// position. Window pixels become
// design units (640 x 1136) through the frame loop's `root_position` and
// `root_scale`. A handler hit-tests the node tree from the root for the
// event's type (`get_target`) and sends the event to that node in mode DOWN,
// so the target's ancestors, the root first, hear it before the target.
// While the loop is paused the hit test finds nothing.
//
// A press that moves more than 16 units across (`SCROLLING_DALTA` of the
// design width), or else more than 28.4 up or down, becomes a drag on that
// axis: every move of it then sends "scrolling_x" or "scrolling_y", with the
// distance from the press point, on `event_dispatcher`, and its release
// makes no "click". Touches change neither the press nor the drag.
//
// Hover runs once per display frame (`update`): the nodes that leave the
// chain under the pointer (the node hit for "mouse_out" / "mouse_over" and
// its ancestors) hear "mouse_out", then those that enter it "mouse_over".

#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/types/RefCounted.h"
#include "core/utils/Static.h"
#include "platform/Input.h"

namespace core::display {
class Clip;
}
#include "core/utils/Static.h"

namespace core::events {

class MouseEvent : public Event {
public:
    static constexpr int BUTTON_LEFT = 0;
    static constexpr int BUTTON_MIDDLE = 1;
    static constexpr int BUTTON_RIGHT = 2;

    static constexpr const char* MOUSE_DOWN = "mouse_down";
    static constexpr const char* MOUSE_UP = "mouse_up";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_WHELL = "mouse_whell";
    static constexpr const char* MOUSE_OVER = "mouse_over";
    static constexpr const char* MOUSE_OUT = "mouse_out";
    static constexpr const char* SCROLLING_X = "scrolling_x";
    static constexpr const char* SCROLLING_Y = "scrolling_y";
    static constexpr const char* TOUCH_BEGIN = "touch_begin";
    static constexpr const char* TOUCH_MOVE = "touch_move";
    static constexpr const char* TOUCH_END = "touch_end";

    // Drag threshold as a share of the design size.
    static constexpr double SCROLLING_DALTA = 0.025;

    MouseEvent(std::string type, double x = 0, double y = 0, int button = BUTTON_LEFT)
        : Event(std::move(type)), x(x), y(y), button(button) {}

    // Position in design units when the event was made; the wheel event
    // carries x = 0 and y = the wheel's delta.
    double x;
    double y;
    int button;
    // Touch events only.
    int touchPointID = 0;
    double sizeX = 0;
    double sizeY = 0;
    double pressure = 0;

    // ---- Input state ---------------------------------------------------

    // The pointer now, in design units.
    static inline core::utils::Static<double> global_x{0};
    static inline core::utils::Static<double> global_y{0};
    // The press point: where the last press or release happened.
    static inline core::utils::Static<double> prev_global_x{0};
    static inline core::utils::Static<double> prev_global_y{0};
    static inline core::utils::Static<bool> is_down{false};
    // The drag axis of this press; at most one is set.
    static inline core::utils::Static<bool> is_scrolling_x{false};
    static inline core::utils::Static<bool> is_scrolling_y{false};
    // The hover chain of the last display frame, target first.
    static core::utils::Static<std::vector<core::types::Ref<core::display::Clip>>> prev_targets;
    // A pointer move, press or release has been seen: hover runs from then.
    static inline core::utils::Static<bool> update_start{false};

    // The dispatcher of the scroll events. Made on first use, never
    // replaced; `clear()` empties it.
    static const core::types::Ref<EventDispatcher>& event_dispatcher() {
        static const core::types::Ref<EventDispatcher> d = core::types::make<EventDispatcher>();
        return d;
    }

    // ---- Operations ----------------------------------------------------

    // Listens on the stage for the pointer, the wheel, the touches and the
    // unload.
    static void init();
    // The hit test: the last node, in paint order, that is visible, not
    // masked away from the point, has a list for one of the types and whose
    // global box holds the point (edges included); null when none does or
    // while the loop is paused.
    static core::types::Ref<core::display::Clip> get_target(double x, double y,
                                                            const std::vector<std::string>& types);
    // The node and its ancestors up to the root, in that order; empty for
    // null.
    static std::vector<core::types::Ref<core::display::Clip>> get_targets(core::display::Clip* node);
    // Hover, once per display frame after the ticks.
    static void update();

    // One input event: the pointer ones at the event's position.
    static void on_input(const platform::InputEvent& e);
    // At the input service's pointer position.
    static void on_mouse_move();
    static void on_mouse_down();
    static void on_mouse_up();
    static void on_mouse_wheel(double delta);
    static void on_touch_start(const platform::Input::Touch& touch);
    static void on_touch_move(const platform::Input::Touch& touch);
    static void on_touch_end(const platform::Input::Touch& touch);
    // Removes the stage listeners of `init`.
    static void unload();

    // The pointer's window position into `global_x`, `global_y`.
    static void update_coord();
    // The touch's window position into `global_x`, `global_y`.
    static void update_coord_touch(const platform::Input::Touch& touch);
    static void update_scrolling();
    static void reset_scrolling();

    // Back to the start values, the stage listeners and the scroll
    // listeners gone (for tests, which start the program many times).
    static void resetStatics();

private:
    static void pointerDown();
    static void pointerMove();
    static void setGlobal(double px, double py);
    static void sendTo(const char* type, const core::types::Ref<MouseEvent>& event);
    static void touch(const char* type, const platform::Input::Touch& t);
};

}  // namespace core::events
