#include "app/game/game_space/EffectDelete.h"

#include "app/game/game_space/GameSpace.h"

namespace app::game::game_space {

using core::events::Event;

void EffectDelete::constructor() {
    // Held by raw pointer: the node holds its own callback.
    setFrameCallback(get_totalFrames() - 1, [this] { remove(); });
}

void EffectDelete::addToRoot(Event& e) {
    BaseEffect::addToRoot(e);
    if (game_space) addEvent(game_space.get(), GameSpace::EVENT_GAME_UPDATE, &EffectDelete::update);
}

void EffectDelete::update(Event&) {
    core::types::Ref<EffectDelete> self(this);
    gotoAndStop(get_currentFrame() + 1);
}

}  // namespace app::game::game_space
