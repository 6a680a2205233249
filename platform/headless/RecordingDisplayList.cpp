/*
 * Journals stage changes and presents, and forwards them to a cairo compositor once
 * `enableRendering` has made one.
 */
#include "platform/headless/RecordingDisplayList.h"

namespace platform::headless {

RecordingDisplayList::RecordingDisplayList(int stageWidth, int stageHeight)
    : DisplayList(core::types::make<DisplayJournal>()), width_(stageWidth), height_(stageHeight) {}

RecordingDisplayList::~RecordingDisplayList() = default;

void RecordingDisplayList::setStageSize(int width, int height) {
    journal()->add("stage " + std::to_string(width) + " " + std::to_string(height));
    width_ = width;
    height_ = height;
    // The compositor keeps its own size and must follow the stage's.
    if (compositor_) compositor_->resize(width, height);
}

void RecordingDisplayList::present() {
    journal()->add("present");
    ++presents_;
    if (compositor_) compositor_->compose(*stage());
}

void RecordingDisplayList::enableRendering() {
    // A repeated call keeps the existing compositor; a new one takes the current stage size.
    if (!compositor_) compositor_ = std::make_unique<cairo::CairoCompositor>(width_, height_);
}

}  // namespace platform::headless
