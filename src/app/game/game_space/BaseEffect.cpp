#include "app/game/game_space/BaseEffect.h"

#include "app/game/game_space/GameSpace.h"

namespace app::game::game_space {

using core::events::Event;
using core::types::Ref;

BaseEffect::BaseEffect() = default;
BaseEffect::~BaseEffect() = default;

void BaseEffect::addToRoot(Event& e) {
    Node::addToRoot(e);
    game_space = findParent<GameSpace>();
    if (game_space) game_space->addEffect(this);
}

void BaseEffect::removeFromRoot(Event& e) {
    Ref<BaseEffect> self(this);
    // Removed alone, it is no longer its parent's child; leaving with its
    // board, it still is, and the board goes without a word.
    const bool alone = !get_parent() || get_parent()->getChildIndex(this) < 0;
    Node::removeFromRoot(e);
    Ref<GameSpace> board = std::move(game_space);
    if (board) board->removeEffect(this, alone);
}

}  // namespace app::game::game_space
