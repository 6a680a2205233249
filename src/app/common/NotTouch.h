#pragma once
// The input blocker that the root timeline lays over the screens during its
// slides. Its child "bg" is an invisible picture over the whole page; once
// attached, "bg" hears every pointer type with the node's own empty
// handlers, so it is the target of every press, release, click and hover on
// the page and no control beneath receives one. Listeners on the root
// itself still hear every press and release.

#include "config/Structure.h"
#include "core/display/common/Node.h"

namespace app::common {

class NotTouch : public core::display::common::Node {
    TOL_NODE(NotTouch, core::display::common::Node, config::Structure::S_NotTouch)

public:
    void addToRoot(core::events::Event& e) override;

    const core::types::Ref<core::display::Clip>& get_bg() const { return bg; }

protected:
    NotTouch() = default;
    void constructor();

private:
    core::types::Ref<core::display::Clip> bg;
};

}  // namespace app::common
