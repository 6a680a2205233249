#include "core/Root.h"

#include "config/Structure.h"
#include "core/Stage.h"
#include "core/gpu/classes/GpuDisplayObject.h"

namespace core {

void Root::construct() {
    // The display attaches first: on the GPU layer the root's container goes
    // below the GPU root ("addInRoot"); on the native display list the
    // root's native container joins the window, which arrives with that
    // back end.
    if (Stage::usingGpu) {
        if (auto* c = dynamic_cast<core::gpu::classes::GpuDisplayObject*>(___getContainer()))
            Stage::___callGpu("addInRoot", {c->item});
    }
    Stage::root = this;
    name = "root";
    config::Structure::S_Model(this);
    config::BaseRoot::construct();
    set_root(this);
}

}  // namespace core
