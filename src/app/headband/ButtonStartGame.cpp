/*
 * Disables itself on the tap, then moves the root to the lobby and reports the click, holding the
 * root across the frame change.
 */
#include "app/headband/ButtonStartGame.h"

#include "config/BaseRoot.h"
#include "statistics/Statistics.h"

namespace app::headband {

void ButtonStartGame::onClick(core::events::MouseEvent&) {
    set_enabled(false);
    core::types::Ref<config::BaseRoot> root = findParent<config::BaseRoot>();
    if (!root) return;
    root->setFrame(config::BaseRoot::FRAME_LOBBY);
    if (root->statistics) root->statistics->loadingPlayBtnClicked();
}

}  // namespace app::headband
