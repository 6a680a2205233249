/*
 * Runs `classOf` once for each listed node type: the boards, the pieces and their sets, the
 * pulsing marks and the effects. The calls are made for the registration alone, so their results
 * are dropped.
 */
#include "app/game/GameClasses.h"

#include "app/game/game_space/AnimationEffectH.h"
#include "app/game/game_space/AnimationEffectHV.h"
#include "app/game/game_space/AnimationEffectS.h"
#include "app/game/game_space/AnimationEffectV.h"
#include "app/game/game_space/EffectDelete.h"
#include "app/game/game_space/EffectPieces.h"
#include "app/game/game_space/EffectPointCollect.h"
#include "app/game/game_space/EffectPoints.h"
#include "app/game/game_space/EffectPointsNum.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/game/game_space/PieceEffect.h"
#include "app/game/game_space/Pieces.h"
#include "app/game/game_space/PiecesSet.h"

namespace app::game {

using core::display::Clip;
using namespace app::game::game_space;

void registerClasses() {
    // Each type is a template argument, so its full header must be included above. A class that a
    // builder names and nothing else registers needs a line of its own here.
    Clip::classOf<GameSpace>();
    Clip::classOf<GameSpaceAI>();
    Clip::classOf<Pieces>();
    Clip::classOf<PiecesSet>();
    Clip::classOf<PieceEffect>();
    Clip::classOf<AnimationEffectV>();
    Clip::classOf<AnimationEffectH>();
    Clip::classOf<AnimationEffectHV>();
    Clip::classOf<AnimationEffectS>();
    Clip::classOf<EffectDelete>();
    Clip::classOf<EffectPointCollect>();
    Clip::classOf<EffectPieces>();
    Clip::classOf<EffectPoints>();
    Clip::classOf<EffectPointsNum>();
}

}  // namespace app::game
