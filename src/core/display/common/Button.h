#pragma once
// A node whose timeline frames are its faces. The button shows the face of
// its state with `gotoAndStop`:
//
//   enabled | down or toggled on | pointer over | frame
//   no      | any                | any          | 4
//   yes     | no                 | no           | 0
//   yes     | no                 | yes          | 1
//   yes     | yes                | no           | 2
//   yes     | yes                | yes          | 3
//
// A plain button is down while pressed; a toggle shows its on/off state
// instead and flips on each click. Toggles may join a numbered group, in
// which a click turns the clicked member on and every other one off; a
// member that is on then takes no clicks (unless `always_click`). An
// accepted click runs `onClick` and then `playSoundClick`.
//
// On attach the button hears "mouse_out", "mouse_over", "click" and
// "mouse_down" on itself and "mouse_up" on the root (any release ends a
// press, wherever it happens), and joins its group's list; on detach it
// forgets the hover and leaves the list, keeping its group number.

#include <vector>

#include "core/display/common/Node.h"
#include "core/utils/Static.h"

namespace core::display::common {

class Button : public Node {
    TOL_NODE(Button, Node)

public:
    static constexpr int GOTO_UP_DESELECT = 0;
    static constexpr int GOTO_UP_SELECT = 1;
    static constexpr int GOTO_DOWN_DESELECT = 2;
    static constexpr int GOTO_DOWN_SELECT = 3;
    static constexpr int GOTO_DISABLE_DOWN = 4;
    static constexpr int GOTO_DISABLE_UP = 4;

    static constexpr const char* SOUND_CLICK = "click.mp3";

    // The members of each toggle group by group number, in the order they
    // joined; the attached members.
    static inline core::utils::Static<std::vector<std::vector<core::types::Ref<Button>>>> buttons_groups;

    bool enabled = true;
    // Pressed by the pointer.
    bool is_down = false;
    // The pointer is over the button.
    bool is_select = false;
    bool is_toggleable = false;
    bool is_toggled = false;
    // -1: no group.
    int toggle_group = -1;
    // Presses and clicks change the face and the toggle only while set.
    bool user_action = true;
    // A member of a group that is on still takes clicks.
    bool always_click = false;

    // Stores it and shows the face of the toggle state.
    bool set_enabled(bool v);
    // Shows the face for v (down / toggled on) without changing any state.
    void set_toggled(bool v);
    void setToggleable(bool v) { is_toggleable = v; }
    // Toggles only: sets the state, shows it, and with `group` makes this
    // button the one member of its group that is on.
    void setToggled(bool value, bool group = true);
    // Leaves the current group's list and joins the new one's (-1: none).
    void setToggledGroup(int group);
    bool isToggled() const { return is_toggled; }
    bool isToggleable() const { return is_toggleable; }
    int getToggledGroup() const { return toggle_group; }
    void updateToggled() { set_toggled(is_toggled); }
    // Every member of the group off, without the group switch.
    static void clearTogledGroup(int group);

    // Hooks for subclasses: the accepted click, and its sound.
    virtual void onClick(core::events::MouseEvent&) {}
    virtual void playSoundClick();

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    void mouseDown(core::events::MouseEvent& e) override;
    void mouseUp(core::events::MouseEvent& e) override;
    void mouseOver(core::events::MouseEvent& e) override;
    void mouseOut(core::events::MouseEvent& e) override;
    void mouseClick(core::events::MouseEvent& e) override;

    // Every group emptied (for tests).

protected:
    Button() = default;
    void constructor();

private:
    // The face for the pointer over it or not: the toggle state for a
    // toggle, the press otherwise.
    void showHover();
    void joinGroup();
    void leaveGroup();
};

}  // namespace core::display::common
