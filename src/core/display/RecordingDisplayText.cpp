#include "core/display/RecordingDisplayText.h"

namespace core::display {

void RecordingDisplayText::setText(const std::string& t) {
    text = t;
    if (journal_) journal_->push_back(owner_ + " text " + t);
}

double RecordingDisplayText::textWidth() {
    ++measures;
    return measuredWidth;
}

double RecordingDisplayText::textHeight() {
    ++measures;
    return measuredHeight;
}

}  // namespace core::display
