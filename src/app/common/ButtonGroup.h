#pragma once
// The numbers of the two toggle groups of buttons; the users pass them to
// `Button::setToggledGroup` themselves.

namespace app::common {

class ButtonGroup {
public:
    // The piece buttons of a board.
    static constexpr int BUTTONS_PIECES = 0;
    // The lobby's room buttons.
    static constexpr int BUTTONS_ROOMS = 1;
};

}  // namespace app::common
