#pragma once
// A timeline item that creates a picture: a Sprite of one image index.

#include <cstdint>
#include <string>

#include "core/display/clip/clip_frame/FrameItemClip.h"

namespace core::display::clip::clip_frame {

class FrameItemSprite : public FrameItemClip {
public:
    FrameItemSprite(std::string name, std::string blend_mode, int32_t index)
        : FrameItemClip(std::move(name), std::move(blend_mode)), index(index) {}

    int32_t index;

protected:
    core::types::Ref<Clip> newNode() override;
};

}  // namespace core::display::clip::clip_frame
