/*
 * Shows a number as a row of digit clips inside "layer" while the timeline plays. The frame
 * callback set at construction ends the popup, whether or not a value was given.
 */
#include "app/game/game_space/EffectPoints.h"

#include <string>

#include "app/common/Layer.h"
#include "app/game/game_space/EffectPointsNum.h"

namespace app::game::game_space {

using core::display::Clip;
using core::types::Ref;

EffectPoints::EffectPoints() = default;
EffectPoints::~EffectPoints() = default;

void EffectPoints::constructor() {
    layer = getChildByName("layer");
    // Held by raw pointer: the node holds its own callback.
    setFrameCallback(get_totalFrames() - 1, [this] { remove(); });
    play();
}

void EffectPoints::setValue(int32_t points) {
    if (!layer) return;
    const std::string text = std::to_string(points);
    Ref<Clip> row = Clip::create<app::common::Layer>();
    for (size_t i = 0; i < text.size(); ++i) {
        auto digit = Clip::create<EffectPointsNum>();
        // A minus sign selects no frame and still takes a digit's width.
        if (text[i] >= '0' && text[i] <= '9') digit->gotoAndStop(text[i] - '0');
        digit->set_x(double(i) * digit->get_width());
        row->addChild(digit);
    }
    // Three digits of 29 make a row 87 wide, which starts at -43.5.
    row->set_x(-row->get_width() / 2);
    row->set_y(-row->get_height() / 2);
    layer->addChild(row);
}

}  // namespace app::game::game_space
