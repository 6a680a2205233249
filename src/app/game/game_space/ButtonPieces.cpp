/*
 * Turns clicks and drags into swap requests on the board found at attach. The board holds the
 * selected button, which its piece buttons share, and `onClick` reads it to choose between
 * selecting, swapping and deselecting. A press adds a tick listener, and `enterFrame` runs the
 * drag test until `mouseUp` or `endPress` removes it.
 */
#include "app/game/game_space/ButtonPieces.h"

#include "app/common/ButtonGroup.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "core/events/MouseEvent.h"

namespace app::game::game_space {

using core::events::Event;
using core::events::MouseEvent;
using core::types::Ref;

Pieces* ButtonPieces::piece() const { return dynamic_cast<Pieces*>(get_parent()); }

void ButtonPieces::addToRoot(Event& e) {
    Button::addToRoot(e);
    setToggleable(true);
    setToggledGroup(app::common::ButtonGroup::BUTTONS_PIECES);
    always_click = true;
    game_space = findParent<GameSpace>();
}

void ButtonPieces::removeFromRoot(Event& e) {
    Ref<ButtonPieces> self(this);
    // Any piece leaving the board drops the player's selection.
    clear_buttons();
    Button::removeFromRoot(e);
    // Cleared last, because `clear_buttons` reaches the selection through the board.
    game_space = nullptr;
}

void ButtonPieces::onClick(MouseEvent&) {
    if (!game_space) return;
    Ref<ButtonPieces> self(this);
    Ref<GameSpace> board = game_space;
    ButtonPieces* selected = board->get_select_button();
    if (selected == this) {
        clear_buttons();
    } else if (!selected) {
        board->set_select_button(this);
    } else if (!board->changePieces(selected->piece(), piece())) {
        board->set_select_button(this);
    } else {
        clear_buttons();
    }
}

void ButtonPieces::mouseDown(MouseEvent& e) {
    Button::mouseDown(e);
    addEvent(this, Event::UPDATE);
    down_x = MouseEvent::global_x;
    down_y = MouseEvent::global_y;
}

void ButtonPieces::mouseUp(MouseEvent& e) {
    Button::mouseUp(e);
    removeEvent(Event::UPDATE);
}

void ButtonPieces::enterFrame(Event&) {
    Pieces* p = piece();
    if (!game_space || !p) return;
    Ref<ButtonPieces> self(this);
    const double dx = MouseEvent::global_x - down_x;
    const double dy = MouseEvent::global_y - down_y;
    const int x = p->get_space_x(), y = p->get_space_y();
    const double d = DELTA;
    int tx = x, ty = y;
    // Sideways is tested first: an offset of (25, -40) asks for x + 1 although the vertical part
    // is larger. Rows count up the screen while pointer y grows downwards, hence y - 1 for a
    // downward drag.
    if (dx > d) tx = x + 1;
    else if (dx < -d) tx = x - 1;
    else if (dy > d) ty = y - 1;
    else if (dy < -d) ty = y + 1;
    else return;
    if (game_space->changePiecesByCoord(x, y, tx, ty)) clear_buttons();
}

void ButtonPieces::endPress() {
    // An accepted drag ends the press without waiting for `mouseUp`, so the flag and the tick
    // listener are both dropped here.
    is_down = false;
    removeEvent(Event::UPDATE);
}

void ButtonPieces::clear_buttons() {
    Ref<ButtonPieces> self(this);
    setToggled(false, false);
    if (game_space) {
        if (Ref<ButtonPieces> selected = game_space->get_select_button()) selected->setToggled(false, false);
        game_space->set_select_button(nullptr);
    }
    endPress();
}

}  // namespace app::game::game_space
