/*
 * Supplies the Sprite that the inherited createClip stores and configures for a picture item.
 */
#include "core/display/clip/clip_frame/FrameItemSprite.h"

#include "core/display/Sprite.h"

namespace core::display::clip::clip_frame {

core::types::Ref<Clip> FrameItemSprite::newNode() {
    return Clip::create<Sprite>(index);
}

}  // namespace core::display::clip::clip_frame
