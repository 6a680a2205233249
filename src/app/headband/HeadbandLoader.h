#pragma once
// The intro's loading bar: the 25-state bar (frame 0 nothing loaded, frame
// 24 all loaded). Attached, it asks the image store to load the atlases of
// every root frame and follows the progress; when the last one is in, the
// intro that holds it starts.

#include "config/Structure.h"
#include "core/display/common/Node.h"

namespace app::headband {

class HeadbandLoader : public core::display::common::Node {
    TOL_NODE(HeadbandLoader, core::display::common::Node, config::Structure::S_OpponentProgressBar)

public:
    void addToRoot(core::events::Event& e) override;
    // Shows the bar's frame for done / all; at all done, starts the intro.
    void load_progress(int done, int all);
    // `start` of the intro that holds the bar.
    void start();

    ~HeadbandLoader() override;

protected:
    HeadbandLoader() = default;

private:
    // The image store's progress callback reaches the bar through this
    // link, which the bar cuts when it goes: the store may hold the
    // callback longer than the bar lives (a GPU layer that failed midway).
    struct Link : core::types::RefCounted {
        HeadbandLoader* bar = nullptr;
    };
    core::types::Ref<Link> link_;
};

}  // namespace app::headband
