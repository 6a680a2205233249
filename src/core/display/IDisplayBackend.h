#pragma once
// The display back end that nodes mirror themselves onto: the native display
// list or the GPU layer, chosen once at start-up and installed here before
// the first node is made. With none installed, nodes keep their model only.

#include "core/display/IDisplayObject.h"
#include "core/types/RefCounted.h"
#include "platform/Service.h"

namespace core::display {

class IDisplayBackend : public platform::Service<IDisplayBackend> {
public:
    // A new, empty container for one node.
    virtual core::types::Ref<IDisplayObject> createContainer() = 0;
    // Shows the root's container in the window, below nothing; the window's
    // fit (scale and offset) is set on that container. A later call shows
    // the new one instead.
    virtual void addToStage(const core::types::Ref<IDisplayObject>& root) = 0;
};

}  // namespace core::display
