/*
 * Builds the root node in a fixed order and attaches its display by the back end in force. With
 * neither the GPU layer nor a native back end, nothing is attached and construction still goes on.
 */
#include "core/Root.h"

#include "config/AppClasses.h"
#include "config/Structure.h"
#include "core/Stage.h"
#include "core/gpu/classes/GpuDisplayObject.h"
#include "core/display/IDisplayBackend.h"

namespace core {

void Root::attachDisplay() {
    if (Stage::usingGpu) {
        if (auto* c = dynamic_cast<core::gpu::classes::GpuDisplayObject*>(getContainer()))
            Stage::callGpu("addInRoot", {c->item});
    } else if (auto* backend = core::display::IDisplayBackend::current()) {
        // The window container is made anew on each call, and the root's own display goes inside
        // it before it joins the stage.
        Container* c = ___getNativeContainer();
        c->display = backend->createContainer();
        if (c->display) {
            if (core::display::IDisplayObject* mine = getContainer())
                c->display->addChild(core::types::Ref<core::display::IDisplayObject>(mine));
            backend->addToStage(c->display);
        }
    }
}

void Root::construct() {
    // The display attaches first.
    attachDisplay();
    Stage::root = this;
    set_name("root");
    config::AppClasses::registerAll();
    config::Structure::S_Model(this);
    config::BaseRoot::construct();
    set_root(this);
}

}  // namespace core
