/*
 * Registers the program's own placeable display classes in one pass. `registerAll` calls
 * `Clip::classOf` once for each class and drops the result, so the calls matter only for the
 * registration they leave behind. The list is kept by hand, and the headers are included so that
 * each class is fully known where the template is used with it. A class that a builder is to place
 * needs both its include and its line here.
 */
#include "config/AppClasses.h"

#include "app/Game.h"
#include "app/GameBackground.h"
#include "app/common/Layer.h"
#include "app/game/game_space/AnimationEffectH.h"
#include "app/game/game_space/AnimationEffectHV.h"
#include "app/game/game_space/AnimationEffectS.h"
#include "app/game/game_space/AnimationEffectV.h"
#include "app/game/game_space/ButtonPieces.h"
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
#include "app/common/NotTouch.h"
#include "app/headband/ButtonFacebookConnect.h"
#include "app/headband/ButtonStartGame.h"
#include "app/headband/Headband.h"
#include "app/headband/HeadbandAnimation.h"
#include "app/headband/HeadbandLoader.h"

namespace config {

using core::display::Clip;

void AppClasses::registerAll() {
    Clip::classOf<app::headband::Headband>();
    Clip::classOf<app::headband::HeadbandLoader>();
    Clip::classOf<app::headband::HeadbandAnimation>();
    Clip::classOf<app::headband::ButtonStartGame>();
    Clip::classOf<app::headband::ButtonFacebookConnect>();
    Clip::classOf<app::common::NotTouch>();
    Clip::classOf<app::common::Layer>();
    Clip::classOf<app::Game>();
    Clip::classOf<app::GameBackground>();
    using namespace app::game::game_space;
    // The using directive above holds to the end of this function, so from here on the piece and
    // effect classes go by their short names; the classes before it need their full path.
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
    Clip::classOf<ButtonPieces>();
}

}  // namespace config
