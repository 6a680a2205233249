#include "core/Root.h"

#include "config/Structure.h"
#include "core/Stage.h"
#include "core/display/IDisplayBackend.h"

namespace core {

void Root::construct() {
    // The display attaches first: the root's container joins the window
    // through the back end in force (on the native display list, the
    // list's stage).
    if (auto* backend = core::display::IDisplayBackend::current()) {
        Container* c = ___getNativeContainer();
        c->display = backend->createContainer();
        if (c->display) backend->addToStage(c->display);
    }
    Stage::root = this;
    name = "root";
    config::Structure::S_Model(this);
    config::BaseRoot::construct();
    set_root(this);
}

}  // namespace core
