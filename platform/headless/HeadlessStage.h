#pragma once
// A stage without a window, driven by a test: the test sets its size, moves
// focus, switches full screen and runs display frames one at a time.

#include "platform/Stage.h"

namespace platform::headless {

class HeadlessStage : public Stage {
public:
    HeadlessStage() = default;
    HeadlessStage(int width, int height) : width_(width), height_(height) {}

    // One display frame: the main-loop hand-offs, then "enterFrame".
    void frame() { runDisplayFrame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Sets the drawing area; "resize" follows when it changed and `announce`.
    void setSize(int width, int height, bool announce = true);
    // Focus lost ("deactivate") or gained ("activate").
    void setFocus(bool focused);
    // The window closes: "unload", then nothing more.
    void close() { runUnload(); }

    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }
    bool fullScreen() const override { return full_screen_; }
    // Announces "fullScreen" on a change; the test sets the new size itself.
    void setFullScreen(bool on) override;
    void setBackdrop(uint32_t rgb) override { backdrop_ = rgb; }
    uint32_t backdrop() const override { return backdrop_; }

private:
    int width_ = 0;
    int height_ = 0;
    bool full_screen_ = false;
    uint32_t backdrop_ = 0;
};

}  // namespace platform::headless
