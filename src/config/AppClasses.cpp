#include "config/AppClasses.h"

#include "app/common/Layer.h"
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
}

}  // namespace config
