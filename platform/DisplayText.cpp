/*
 * Keeps a field's text, format and box, and lays the text out only when the layout is asked for.
 * Setters that affect the picture go through touched(), which raises version_ and marks the
 * object. layout() then compares versions and asks the text service again only if the field
 * changed or another service is in force.
 */
#include "platform/DisplayText.h"

#include <cmath>

#include "core/types/Numbers.h"
#include "platform/TextService.h"

namespace platform {

using core::types::Numbers;

DisplayText::DisplayText(int id, core::types::Ref<DisplayJournal> journal)
    : DisplayObject(Kind::Text, id, std::move(journal)) {}

void DisplayText::touched() {
    ++version_;
    changed();
}

void DisplayText::setText(const std::string& text) {
    note("text " + text);
    if (text == text_) return;
    text_ = text;
    touched();
}

void DisplayText::setFormat(const TextFormat& f) {
    // Indexed by the numeric value of align, so the order must follow that enum.
    static const char* aligns[] = {"left", "center", "right"};
    if (recording())
        note("format " + f.font + " " + Numbers::toText(f.size) + " " + Numbers::toText(f.color) + " " +
             aligns[int(f.align)]);
    TextFormat v = f;
    // An unusable size keeps the current one, while the rest of the new format still applies.
    if (!std::isfinite(v.size) || v.size < 0) v.size = format_.size;
    // Masked before the comparison, so 0xFF112233 and 0x112233 count as the same colour.
    v.color &= 0xFFFFFFu;
    if (v == format_) return;
    format_ = v;
    touched();
}

void DisplayText::setMultiline(bool on) {
    note(on ? "multiline true" : "multiline false");
    multiline_ = on;
}

void DisplayText::setSelectable(bool on) {
    note(on ? "selectable true" : "selectable false");
    selectable_ = on;
}

void DisplayText::setWidth(double w) {
    if (recording()) note("width " + Numbers::toText(w));
    if (!std::isfinite(w) || w == width_) return;
    width_ = w;
    touched();
}

void DisplayText::setHeight(double h) {
    if (recording()) note("height " + Numbers::toText(h));
    if (!std::isfinite(h) || h == height_) return;
    height_ = h;
    touched();
}

const TextLayout& DisplayText::layout() {
    TextService* service = TextService::current();
    // version_ starts at 1 and layout_version_ at 0, so the first call always gets here.
    if (layout_version_ != version_ || layout_service_ != service) {
        layout_ = service ? service->layout(text_, format_, width_) : TextLayout{};
        layout_version_ = version_;
        layout_service_ = service;
    }
    return layout_;
}

}  // namespace platform
