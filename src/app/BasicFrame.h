#pragma once
// The base of the full-screen frames (intro, lobby, dialog layer, match).
//
// The root is stretched to the window on each axis, so a window of exactly
// 2:3 squeezes the 640 x 1136 design page vertically by 960/1136. That one
// shape is page mode 1: every full-screen frame stretches itself back by
// 1136/960 (its contents keep their proportions and the top 960 units fit in
// the window) and its `resizeMode` moves its lower parts up into that
// height. Every other shape is mode 0, simply stretched.
//
// The mode follows the window: on attach the frame listens for the root's
// "resize" and lays itself out once. The vertical scale is the mode's
// whatever anyone asks for, a timeline keyframe included.

#include "core/display/common/Node.h"
#include "core/events/Event.h"

namespace app {

class BasicFrame : public core::display::common::Node {
    TOL_NODE(BasicFrame, core::display::common::Node)

public:
    static constexpr double MODE_1_SCALE_Y = 1.1833333333333333;
    static constexpr double MODE_1_RATIO = 0.6666666666666666;

    // The page mode of a window of w x h pixels: 1 when w / h is 2/3 as a
    // 64-bit float, else 0.
    static int pageMode(int w, int h);

    // Ignores the value: the mode's vertical scale (1.1833333333333333 in
    // mode 1, else 1). Returns what the node's setter returns.
    double set_scaleY(double v) override;

    void addToRoot(core::events::Event& e) override;
    void removeFromRoot(core::events::Event& e) override;
    // The layout for the window as it is now: the mode, `resizeMode`, then
    // the vertical scale.
    void resize(core::events::Event& e) override;
    void resize();

    int get_mode() const { return mode; }

protected:
    BasicFrame() = default;
    // Places the frame's parts for the page mode; nothing here.
    virtual void resizeMode(int mode) {}

private:
    int mode = 0;
};

}  // namespace app
