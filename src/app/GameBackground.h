#pragma once
// The match screen's backdrop: one frame per room; on attach it stops on
// the room the match was started in (`GameConfig::LOBBY_INDEX`), a room
// past the last frame showing the last.

#include "config/Structure.h"
#include "core/display/common/Node.h"

namespace app {

class GameBackground : public core::display::common::Node {
    TOL_NODE(GameBackground, core::display::common::Node, config::Structure::S_GameBackground)

public:
    void addToRoot(core::events::Event& e) override;

protected:
    GameBackground() = default;
};

}  // namespace app
