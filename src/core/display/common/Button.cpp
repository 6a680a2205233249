/*
 * Turns pointer events and toggle calls into one of the button's timeline frames. Handlers first
 * update the state flags, then go through set_toggled, which picks the frame from enabled,
 * is_select and its argument. Group members find one another through the shared buttons_groups
 * lists, which attaching and detaching keep up to date.
 */
#include "core/display/common/Button.h"

#include <algorithm>

#include "core/SoundData.h"
#include "core/utils/MouseUtils.h"

namespace core::display::common {

using core::events::Event;
using core::events::MouseEvent;
using core::types::Ref;
using core::utils::MouseUtils;

void Button::constructor() { set_enabled(true); }

bool Button::set_enabled(bool v) {
    enabled = v;
    set_toggled(is_toggled);
    return v;
}

void Button::set_toggled(bool v) {
    if (!enabled)
        gotoAndStop(GOTO_DISABLE_UP);
    else if (!v)
        gotoAndStop(is_select ? GOTO_UP_SELECT : GOTO_UP_DESELECT);
    else
        gotoAndStop(is_select ? GOTO_DOWN_SELECT : GOTO_DOWN_DESELECT);
}

void Button::setToggled(bool value, bool group) {
    if (!is_toggleable) return;
    // Changing frames can run handlers that drop the button, so it holds itself until the group
    // loop is done.
    Ref<Button> self(this);
    is_toggled = value;
    set_toggled(value);
    if (!group || toggle_group < 0 || toggle_group >= static_cast<int>(buttons_groups.size())) return;
    // A copy: a member's face change may reach code that changes the group.
    const std::vector<Ref<Button>> members = buttons_groups[toggle_group];
    // Passing false for group stops the recursion after one level. This button is in the list too
    // and gets true here, so even setToggled(false) leaves a listed member on.
    for (const auto& b : members) b->setToggled(b.get() == this, false);
}

void Button::joinGroup() {
    if (toggle_group < 0) return;
    if (toggle_group >= static_cast<int>(buttons_groups.size())) buttons_groups.resize(toggle_group + 1);
    auto& list = buttons_groups[toggle_group];
    // Joining twice keeps one entry.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Button::leaveGroup() {
    if (toggle_group < 0 || toggle_group >= static_cast<int>(buttons_groups.size())) return;
    auto& list = buttons_groups[toggle_group];
    // Held for the rest of the call: the list may have been its last owner.
    Ref<Button> self(this);
    std::erase(list, self);
}

void Button::setToggledGroup(int group) {
    // Must come before the assignment, because leaveGroup finds the old list through toggle_group.
    leaveGroup();
    toggle_group = group;
    joinGroup();
}

void Button::clearTogledGroup(int group) {
    if (group < 0 || group >= static_cast<int>(buttons_groups.size())) return;
    const std::vector<Ref<Button>> members = buttons_groups[group];
    // With the group switch on, each member would turn itself back on.
    for (const auto& b : members) b->setToggled(false, false);
}

void Button::playSoundClick() { core::SoundData::playSound(SOUND_CLICK); }

void Button::addToRoot(Event& e) {
    Node::addToRoot(e);
    addEvent(this, MouseEvent::MOUSE_OUT);
    addEvent(this, MouseEvent::MOUSE_OVER);
    addEvent(this, MouseEvent::CLICK);
    addEvent(this, MouseEvent::MOUSE_DOWN);
    // Registered on the root so that a release outside the button still clears is_down.
    addEvent(get_root(), MouseEvent::MOUSE_UP);
    joinGroup();
}

void Button::removeFromRoot(Event& e) {
    Ref<Button> self(this);
    Node::removeFromRoot(e);
    if (is_select) {
        is_select = false;
        if (enabled) {
            showHover();
            MouseUtils::setCursor(MouseUtils::CURSOR_DEFAULT);
        }
    }
    leaveGroup();
}

// A plain button pressed and then left by the pointer has is_down true and is_select false, so it
// shows frame 2 until the release brings frame 0.
void Button::showHover() { set_toggled(is_toggleable ? is_toggled : is_down); }

void Button::mouseDown(MouseEvent&) {
    if (!enabled) return;
    is_down = true;
    if (!is_toggleable && user_action) set_toggled(true);
}

void Button::mouseUp(MouseEvent&) {
    if (!enabled) return;
    is_down = false;
    if (!is_toggleable) set_toggled(false);
}

void Button::mouseOver(MouseEvent&) {
    // Recorded even while disabled, so enabling the button under the pointer shows a hover face at
    // once.
    is_select = true;
    if (!enabled) return;
    showHover();
    MouseUtils::setCursor(MouseUtils::CURSOR_POINTER);
}

void Button::mouseOut(MouseEvent&) {
    is_select = false;
    if (!enabled) return;
    showHover();
    MouseUtils::setCursor(MouseUtils::CURSOR_DEFAULT);
}

void Button::mouseClick(MouseEvent& e) {
    if (!enabled) return;
    // Only grouped toggles stop here; one with toggle_group -1 goes on and can be switched off by
    // a click.
    if (!always_click && is_toggleable && is_toggled && toggle_group >= 0) return;
    Ref<Button> self(this);
    // The flip comes before onClick, so the hook reads the new state. With user_action off the
    // state stays, but the hook and the sound still run.
    if (is_toggleable && user_action) setToggled(!is_toggled);
    onClick(e);
    playSoundClick();
}

}  // namespace core::display::common
