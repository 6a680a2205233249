/*
 * Arms the stop on the last frame, index total minus one, before playing.
 */
#include "app/headband/HeadbandAnimation.h"

namespace app::headband {

void HeadbandAnimation::constructor() {
    HeadbandAnimation* self = this;
    setFrameCallback(get_totalFrames() - 1, [self] { self->stop(); });
    play();
}

}  // namespace app::headband
