#pragma once
// The text field of a recording container: keeps the settings and the text
// it was given and writes a line per change into the journal ("#3 text Go").
// It measures as the display back ends do, through the platform's text
// service, when one is installed; otherwise it reports the size set on it.
// Measurements are counted.

#include <memory>
#include <string>
#include <vector>

#include "core/display/IDisplayText.h"

namespace core::display {

class RecordingDisplayText : public IDisplayText {
public:
    using Journal = std::vector<std::string>;

    RecordingDisplayText(std::string owner, std::shared_ptr<Journal> journal)
        : owner_(std::move(owner)), journal_(std::move(journal)) {}

    void setText(const std::string& t) override;
    double textWidth() override;
    double textHeight() override;

    std::string text, font, color, align;
    int size = 0;
    double width = 0, height = 0;
    bool input = false, multiline = false;
    int max_chars = 0;
    // What a measurement reports without a text service.
    double measuredWidth = 0, measuredHeight = 0;
    // Measurements taken (each of textWidth and textHeight counts).
    int measures = 0;

private:
    std::string owner_;
    std::shared_ptr<Journal> journal_;
};

}  // namespace core::display
