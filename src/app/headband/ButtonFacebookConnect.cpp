/*
 * Logs the player in from the intro and moves on to the lobby. `onClick` disables the button and
 * starts the login; its outcome arrives later through one of two callbacks, which run `connected`
 * or enable the button again.
 */
#include "app/headband/ButtonFacebookConnect.h"

#include "app/profile/AppProfile.h"
#include "config/BaseRoot.h"
#include "facebook/Facebook.h"
#include "statistics/Statistics.h"

namespace app::headband {

using core::types::Ref;

namespace {

config::BaseRoot* rootOf(core::display::Clip* node) { return dynamic_cast<config::BaseRoot*>(node->get_root()); }

}  // namespace

void ButtonFacebookConnect::addToRoot(core::events::Event& e) {
    Button::addToRoot(e);
    config::BaseRoot* root = rootOf(this);
    facebook::Facebook* social = root ? root->facebook.get() : nullptr;
    set_visible(social && social->isSupported() && !social->isConnected());
}

void ButtonFacebookConnect::onClick(core::events::MouseEvent&) {
    set_enabled(false);
    config::BaseRoot* root = rootOf(this);
    if (!root) return;
    if (root->statistics) root->statistics->click_FacebookConnect();
    if (!root->facebook) return;
    // Both callbacks hold this reference, so the button outlives its removal from the screen while
    // a login is pending.
    Ref<ButtonFacebookConnect> self(this);
    root->facebook->connect([self] { self->connected(); }, [self] { self->set_enabled(true); });
}

void ButtonFacebookConnect::connected() {
    config::BaseRoot* root = rootOf(this);
    if (!root) return;
    // The root is used again after the frame change, which can take this button off it.
    Ref<config::BaseRoot> keep(root);
    if (root->app_profile) root->app_profile->updateUserParams();
    root->setFrame(config::BaseRoot::FRAME_LOBBY);
    if (root->statistics) root->statistics->facebookConnect();
}

}  // namespace app::headband
