#pragma once
// Paces display frames at a fixed rate, whatever the monitor refreshes at.
// Where the display itself presents at that rate (vsync on a 60 Hz monitor),
// the pacer trusts it and asks for no wait; but when presentation turns out
// not to block (a compositor that drops vsync, an offscreen driver), it falls
// back to timed waits after a short run of too-fast frames. Timed waits aim
// at fixed deadlines, so the rate stays exact on average; after a stall of
// more than one frame the deadlines start again from the present instead of
// rushing frames out to catch up.
//
// Times are milliseconds on any steady clock; the caller supplies them, so
// the logic runs the same on a manual clock.

namespace platform {

class FramePacer {
public:
    explicit FramePacer(double rate = 60);

    // The display presents at our rate by itself (vsync at that refresh).
    void setVsync(bool on);
    // Whether the pacer currently relies on the display's own pace.
    bool vsync() const { return vsync_; }

    // Called when a display frame is over, with the clock at that moment and
    // whether it was presented. Returns the clock time at which the next
    // frame may begin (the time given when no wait is needed). A frame left
    // unpresented was not paced by the display: it is timed, vsync or not.
    double frameDone(double now, bool presented = true);

    double interval() const { return interval_; }

    // Consecutive frames faster than this share of the interval make the
    // pacer stop trusting vsync.
    static constexpr double FAST_SHARE = 0.75;
    static constexpr int FAST_FRAMES_TO_DISTRUST = 10;

private:
    double interval_;
    bool vsync_ = false;
    int fast_frames_ = 0;
    double last_ = -1;
    double next_ = -1;
    // When the frame now ending was due to begin.
    double began_ = -1;
};

}  // namespace platform
