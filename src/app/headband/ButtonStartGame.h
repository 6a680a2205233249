#pragma once
// The intro's start button: one tap sends the root to the lobby; the button
// is disabled from then on.

#include "config/Structure.h"
#include "core/display/common/Button.h"

namespace app::headband {

class ButtonStartGame : public core::display::common::Button {
    TOL_NODE(ButtonStartGame, core::display::common::Button, config::Structure::S_ButtonStartGame)

public:
    void onClick(core::events::MouseEvent& e) override;

protected:
    ButtonStartGame() = default;
};

}  // namespace app::headband
