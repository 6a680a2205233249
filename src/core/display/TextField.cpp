/*
 * Keeps the shown text in the node's graphics record and passes changes to the display's text
 * field when there is one. A changed text marks the measured size stale, and the next size query
 * measures again. The creation text is both the template for setValue and the key for translation,
 * and both routes end in set_text. The language, the table and the list of visible fields are
 * shared by all fields; the list holds plain pointers, so a field has to leave it before it is
 * destroyed.
 */
#include "core/display/TextField.h"

#include <algorithm>

#include "config/Options.h"
#include "core/display/clip/Graphics.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"

namespace core::display {

using clip::Graphics;
using core::events::Event;
using core::types::Array;
using core::types::make;
using core::types::Object;
using core::types::Ref;

namespace {
// The getters return references, so the empty text given when there is no graphics record needs to
// outlive the call.
const std::string kNone;
}

TextField::TextField(int width, int height, std::string text, int size, std::string color, std::string align,
                     std::string font, bool input, bool multiline, int max_chars)
    : settings_{width,           height,          std::move(text), size,      std::move(color),
                std::move(align), std::move(font), input,           multiline, max_chars} {}

TextField::~TextField() {
    leaveVisibleList();
}

void TextField::constructor() {
    recalc_text_size = true;
    // Both texts start equal, so get_baseText gives the creation text until a translation replaces
    // the second one.
    base_text = settings_.text;
    translationBaseText = settings_.text;
    calc_translation();
    const std::string& font = settings_.font.empty() ? config::Options::DEFAULT_FONT : settings_.font;
    const std::string align = settings_.align.empty() ? Graphics::ALIGN_LEFT : settings_.align;
    auto g = make<Graphics>(-1);
    g->setTextField(settings_.text, settings_.color, font, settings_.size, settings_.width, settings_.height, align,
                    settings_.input, settings_.multiline, settings_.max_chars);
    set_graphics(g);
}

// ---- Text ----------------------------------------------------------------

std::string TextField::set_text(const std::string& text) {
    // Dropped even when the text is unchanged, so no value list is held after setValue, which ends
    // here.
    value_array = nullptr;
    if (get_graphics() && get_graphics()->text != text) {
        get_graphics()->set_text(text);
        recalc_text_size = true;
        add_update();
        // Without a display text field only the record changes.
        if (!get_abstractClass() && get_text_field()) get_text_field()->setText(text);
    }
    return text;
}

const std::string& TextField::get_text() const {
    return get_graphics() ? get_graphics()->text : kNone;
}

void TextField::setValue(const Ref<Array>& values) {
    const std::string base = get_baseText();
    // Returning here leaves the list untouched, so no value is used up by a text that has no place
    // for it.
    if (base.find('%') == std::string::npos) return;
    value_array = values;
    std::string out;
    size_t from = 0;
    // With "% of %" and the values 3 and 5, the first pass adds "3", the second adds " of " and
    // "5", and the tail after the loop is empty. With only 3 in the list the result is "3 of ".
    // Values go into the output and not into the scanned text, so a "%" inside a value is kept as
    // it is.
    for (size_t at = base.find('%'); at != std::string::npos; at = base.find('%', from)) {
        out.append(base, from, at - from);
        if (value_array && !value_array->items.empty()) {
            out += value_array->items.front().toText();
            value_array->items.erase(value_array->items.begin());
        }
        from = at + 1;
    }
    out.append(base, from, std::string::npos);
    set_text(out);
}

const std::string& TextField::get_baseText() const {
    return is_translation ? translationBaseText : base_text;
}

// ---- Format --------------------------------------------------------------
// Kept in the drawable only: the shown text keeps the attributes it was
// made with.

int TextField::get_size() const {
    return get_graphics() ? get_graphics()->size : 0;
}

const std::string& TextField::get_font() const {
    return get_graphics() ? get_graphics()->font : kNone;
}

const std::string& TextField::get_color() const {
    return get_graphics() ? get_graphics()->color : kNone;
}

const std::string& TextField::get_align() const {
    return get_graphics() ? get_graphics()->align : kNone;
}

int TextField::set_size(int size) {
    if (get_graphics()) {
        // Size and font ask for an update even when the value is the same; colour and alignment do
        // so only on a change.
        get_graphics()->size = size;
        add_update();
    }
    return size;
}

std::string TextField::set_font(const std::string& font) {
    if (get_graphics()) {
        get_graphics()->font = font;
        add_update();
    }
    return font;
}

std::string TextField::set_color(const std::string& color) {
    if (get_graphics() && get_graphics()->color != color) {
        get_graphics()->color = color;
        add_update();
    }
    return color;
}

std::string TextField::set_align(const std::string& align) {
    if (get_graphics() && get_graphics()->align != align) {
        get_graphics()->align = align;
        add_update();
    }
    return align;
}

// ---- Measurement ---------------------------------------------------------

void TextField::calc_text_size() {
    if (!recalc_text_size) return;
    // One pass measures both sizes, so asking for the width and then the height lays the text out
    // for the first query only.
    recalc_text_size = false;
    textWidth = 0;
    if (get_abstractClass() || !get_text_field()) return;
    textWidth = get_text_field()->textWidth();
    textHeight = get_text_field()->textHeight();
}

double TextField::get_textWidth() {
    calc_text_size();
    return textWidth;
}

double TextField::get_textHeight() {
    calc_text_size();
    return textHeight;
}

// ---- Translation ---------------------------------------------------------

bool TextField::inVisibleList() const {
    return std::find(visible_text_fields.begin(), visible_text_fields.end(), this) != visible_text_fields.end();
}

void TextField::leaveVisibleList() {
    auto it = std::find(visible_text_fields.begin(), visible_text_fields.end(), this);
    if (it != visible_text_fields.end()) visible_text_fields.erase(it);
}

void TextField::calcGlobalVisible() {
    Clip::calcGlobalVisible();
    if (!is_translation) return;
    if (!get_globalVisible()) {
        leaveVisibleList();
    } else if (!inVisibleList()) {
        // Joining comes before the check because calc_translation takes the field out again when
        // the table has no entry for it.
        visible_text_fields.push_back(this);
        calc_translation();
    }
}

void TextField::calc_translation() {
    if (base_text.empty()) {
        is_translation = false;
        leaveVisibleList();
        return;
    }
    // A field with a creation text counts as translatable until a lookup fails. With no language
    // chosen, or while hidden, the check ends on the next line and the field keeps this mark,
    // which lets calcGlobalVisible list it once it is shown.
    is_translation = true;
    if (!get_globalVisible() || current_lang.empty()) return;
    Ref<Object> entry = translation_list ? translation_list->get(base_text).as<Object>() : nullptr;
    if (!entry) {
        is_translation = false;
        leaveVisibleList();
        return;
    }
    // An entry that lacks the current language gives the creation text, so switching from a
    // translated language to a missing one restores the original wording.
    translationBaseText = entry->hasOwnProperty(current_lang) ? entry->get(current_lang).toText() : base_text;
    set_text(translationBaseText);
}

void TextField::setLanguage(const std::string& language) {
    if (language == current_lang) return;
    current_lang = language;
    // The loop runs over a copy because calc_translation can erase fields from the shared list,
    // and the references keep the fields alive meanwhile.
    std::vector<Ref<TextField>> list(visible_text_fields.begin(), visible_text_fields.end());
    for (const auto& f : list)
        if (f->is_translation) f->calc_translation();
    // Sent after the visible fields have changed, so listeners read the new texts.
    Event::event_dispatcher()->invoke(make<Event>(Event::TRANSLATION));
}

std::string TextField::findTranslation(const std::string& key, const std::string& fallback) {
    Ref<Object> entry = translation_list ? translation_list->get(key).as<Object>() : nullptr;
    // A text that is present but empty counts as found; the fallback is for a missing entry or
    // language.
    if (!entry || !entry->hasOwnProperty(current_lang)) return fallback;
    return entry->get(current_lang).toText();
}

}  // namespace core::display
