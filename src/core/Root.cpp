#include "core/Root.h"

#include "config/Structure.h"
#include "core/Stage.h"

namespace core {

void Root::construct() {
    // The display attaches first: on the GPU layer the root's GPU container
    // goes below the GPU root ("addInRoot"), on the native display list the
    // root's native container joins the window; both arrive with the scene
    // graph's back ends.
    Stage::root = this;
    name = "root";
    config::Structure::S_Model(this);
    config::BaseRoot::construct();
    set_root(this);
}

}  // namespace core
