#include "platform/FramePacer.h"

namespace platform {

FramePacer::FramePacer(double rate) : interval_(rate > 0 ? 1000.0 / rate : 1000.0 / 60) {}

void FramePacer::setVsync(bool on) {
    vsync_ = on;
    fast_frames_ = 0;
    next_ = -1;
}

double FramePacer::frameDone(double now, bool presented) {
    const double since = last_ < 0 ? interval_ : now - last_;
    last_ = now;
    if (vsync_ && !presented) {
        // The display paced nothing: one interval after this frame began.
        double next = (began_ < 0 ? now : began_) + interval_;
        if (next < now - interval_) next = now;
        began_ = next > now ? next : now;
        return next;
    }
    began_ = now;
    if (vsync_) {
        fast_frames_ = since < interval_ * FAST_SHARE ? fast_frames_ + 1 : 0;
        if (fast_frames_ < FAST_FRAMES_TO_DISTRUST) return now;
        // Presentation does not block: time the frames ourselves from here.
        vsync_ = false;
        next_ = -1;
    }
    if (next_ < 0) {
        next_ = now + interval_;
    } else {
        next_ += interval_;
        if (next_ < now - interval_) next_ = now;
    }
    began_ = next_ > now ? next_ : now;
    return next_;
}

}  // namespace platform
