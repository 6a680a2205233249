/*
 * Selects the current room's frame each time the backdrop is attached.
 */
#include "app/GameBackground.h"

#include "app/profile/GameConfig.h"

namespace app {

void GameBackground::addToRoot(core::events::Event& e) {
    Node::addToRoot(e);
    gotoAndStop(app::profile::GameConfig::LOBBY_INDEX);
}

}  // namespace app
