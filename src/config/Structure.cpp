/*
 * Labels the root timeline's frames by index, leaving a node that already has frames untouched.
 */
#include "config/Structure.h"

#include "config/BaseRoot.h"

namespace config {

void Structure::S_Model(BaseRoot* node) {
    if (node->frame_count > 0) return;
    node->setFrameLabel(1, "first");
    node->setFrameLabel(20, "lobby");
    node->setFrameLabel(41, "game");
    node->setFrameLabel(42, "");
}

}  // namespace config
