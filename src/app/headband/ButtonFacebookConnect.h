#pragma once
// The intro's connect button: shown only where the social network is
// supported and no login is open, decided once at attach. A tap logs in;
// success refreshes the profile's social data and sends the root to the
// lobby, an error enables the button again. A success that comes after the
// button has left the root (the player went on with the start button) has
// nothing left to act on and is dropped.

#include "config/Structure.h"
#include "core/display/common/Button.h"

namespace app::headband {

class ButtonFacebookConnect : public core::display::common::Button {
    TOL_NODE(ButtonFacebookConnect, core::display::common::Button, config::Structure::S_ButtonFacebookConnect)

public:
    void addToRoot(core::events::Event& e) override;
    void onClick(core::events::MouseEvent& e) override;

protected:
    ButtonFacebookConnect() = default;

private:
    void connected();
};

}  // namespace app::headband
