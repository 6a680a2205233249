#pragma once
// The toggle button of a piece: taps and drags become swap requests on the
// piece's board. Every piece button of both boards belongs to toggle group
// `ButtonGroup::BUTTONS_PIECES`, so at most one shows the highlighted face.
//
// Tap: a first tap selects the piece; a tap on a neighbour asks for the
// swap (refused: the selection moves to the tapped piece); a second tap on
// the selected piece deselects it.
// Drag: from the press, each engine tick (paused board or not) compares the
// pointer's offset with `DELTA`: strictly beyond it to the right or left
// the piece swaps sideways, else down or up the screen with the row below
// or above. A refused request is asked again next tick; an accepted one ends
// the press, so one press makes at most one swap.
// Detaching any piece button drops the board's selection.

#include "config/Structure.h"
#include "core/display/common/Button.h"
#include "core/utils/Static.h"

namespace app::game::game_space {

class GameSpace;

class ButtonPieces : public core::display::common::Button {
    TOL_NODE(ButtonPieces, core::display::common::Button, config::Structure::S_ButtonPieces)

public:
    static inline core::utils::Static<double> DELTA{20};

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    void onClick(core::events::MouseEvent& e) override;
    void mouseDown(core::events::MouseEvent& e) override;
    void mouseUp(core::events::MouseEvent& e) override;
    // The drag test, on the engine's tick while pressed.
    void enterFrame(core::events::Event& e) override;
    // This button and the selected one leave the highlighted face; no
    // selection; the press ends.
    void clear_buttons();

    GameSpace* get_game_space() const { return game_space.get(); }
    double get_down_x() const { return down_x; }
    double get_down_y() const { return down_y; }

protected:
    ButtonPieces() = default;

private:
    // The piece this button belongs to (its parent), or null.
    class Pieces* piece() const;
    void endPress();

    core::types::Ref<GameSpace> game_space;
    double down_x = 0;
    double down_y = 0;
};

}  // namespace app::game::game_space
