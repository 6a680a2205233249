#pragma once
// The native display list for tests: it keeps the tree, writes every call
// made on it into a journal (DisplayJournal.h) and counts the frames
// presented. With rendering on, each `present` also draws the tree with
// the cairo compositor into a picture of the stage's size, which tests read
// pixel by pixel or write out as PNG, with no window.

#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayList.h"
#include "platform/cairo/CairoCompositor.h"

namespace platform::headless {

class RecordingDisplayList : public DisplayList {
public:
    explicit RecordingDisplayList(int stageWidth = 640, int stageHeight = 1136);
    ~RecordingDisplayList() override;

    int stageWidth() const override { return width_; }
    int stageHeight() const override { return height_; }
    void setStageSize(int width, int height);

    // Writes "present" and, with rendering on, draws what changed.
    void present() override;
    int presents() const { return presents_; }

    const std::vector<std::string>& calls() const { return journal()->lines(); }
    void clearCalls() { journal()->clear(); }
    // How many calls equal `line`.
    int count(const std::string& line) const { return journal()->count(line); }

    // Draws on every present from now on.
    void enableRendering();
    // The picture, or null while rendering is off.
    cairo::CairoCompositor* compositor() const { return compositor_.get(); }
    // Straight 0xAARRGGBB of the last presented picture; 0 without one.
    uint32_t pixel(int x, int y) const { return compositor_ ? compositor_->pixel(x, y) : 0; }
    bool writePng(const std::string& path) const { return compositor_ && compositor_->writePng(path); }

private:
    int width_, height_;
    int presents_ = 0;
    std::unique_ptr<cairo::CairoCompositor> compositor_;
};

}  // namespace platform::headless
