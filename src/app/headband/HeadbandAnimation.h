#pragma once
// The picture that slides in on the ready intro: plays once, one frame per
// logic tick from its attach, and stops on its last frame.

#include "config/Structure.h"
#include "core/display/Clip.h"

namespace app::headband {

class HeadbandAnimation : public core::display::Clip {
    TOL_NODE(HeadbandAnimation, core::display::Clip, config::Structure::S_HeadbandAnimation)

protected:
    HeadbandAnimation() = default;
    void constructor();
};

}  // namespace app::headband
