#include "core/Root.h"

#include "config/Structure.h"
#include "core/Stage.h"
#include "core/display/IDisplayBackend.h"

namespace core {

void Root::construct() {
    // The display attaches first: through the back end in force the window
    // container (the window's fit) joins the window (on the native display
    // list, the list's stage), holding the root node's own container.
    if (auto* backend = core::display::IDisplayBackend::current()) {
        Container* c = ___getNativeContainer();
        c->display = backend->createContainer();
        if (c->display) {
            if (core::display::IDisplayObject* mine = ___getContainer())
                c->display->addChild(core::types::Ref<core::display::IDisplayObject>(mine));
            backend->addToStage(c->display);
        }
    }
    Stage::root = this;
    name = "root";
    config::Structure::S_Model(this);
    config::BaseRoot::construct();
    set_root(this);
}

}  // namespace core
