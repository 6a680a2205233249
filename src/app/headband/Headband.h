#pragma once
// The intro screen, the first screen of every run (root frame 1). Frame 0
// shows the splash picture and the loading bar, which loads every texture
// atlas of the game; when all are loaded the screen goes to frame 1: the
// picture that slides in, the start button and, where the social network
// is available, the connect button. Both buttons lead to the lobby.
//
// While attached it polls the analytics wrapper each logic tick until it
// has sent "Loading_loaded".

#include "app/BasicFrame.h"
#include "config/Structure.h"

namespace app::headband {

class Headband : public app::BasicFrame {
    TOL_NODE(Headband, app::BasicFrame, config::Structure::S_Headband)

public:
    static constexpr const char* SOUND_START = "coffe_cup_intro_05.mp3";

    void addToRoot(core::events::Event& e) override;
    void enterFrame(core::events::Event& e) override;
    // Loading is over: frame 1, laid out for the current mode, with its sound.
    void start();

    int get_resize_mode() const { return resize_mode; }

protected:
    Headband() = default;
    // Stores the mode; on frame 1 places the buttons and the picture for it.
    void resizeMode(int mode) override;

private:
    // The mode last given to `resizeMode`; -1 before the first.
    int resize_mode = -1;
};

}  // namespace app::headband
