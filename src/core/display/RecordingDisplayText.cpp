/*
 * Logs text changes under the owner's label and measures by laying the text out afresh on each
 * call, without keeping the result. Width and height go through one helper, so both come from the
 * same font, size, alignment and box width.
 */
#include "core/display/RecordingDisplayText.h"

#include "platform/TextFormat.h"
#include "platform/TextService.h"

namespace core::display {

namespace {

// The text laid out in its box, as the display back ends lay it out.
platform::TextLayout laidOut(const RecordingDisplayText& t, platform::TextService& service) {
    platform::TextFormat format;
    format.font = t.font;
    format.size = t.size;
    format.color = platform::TextFormat::colorFromText(t.color);
    format.align = platform::TextFormat::alignFromName(t.align);
    return service.layout(t.text, format, t.width);
}

}  // namespace

void RecordingDisplayText::setText(const std::string& t) {
    text = t;
    if (journal_) journal_->push_back(owner_ + " text " + t);
}

double RecordingDisplayText::textWidth() {
    ++measures;
    // Looked up on each call, so a service installed later replaces the preset size.
    platform::TextService* service = platform::TextService::current();
    return service ? laidOut(*this, *service).textWidth : measuredWidth;
}

double RecordingDisplayText::textHeight() {
    ++measures;
    platform::TextService* service = platform::TextService::current();
    return service ? laidOut(*this, *service).textHeight : measuredHeight;
}

}  // namespace core::display
