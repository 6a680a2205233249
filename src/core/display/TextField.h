#pragma once
// A text: a leaf node showing one text in a box. Timeline items make every
// text field; game code finds them by name and changes the text with
// `set_text`, or fills the "%" places of the creation text with `setValue`:
//
//   label->setValue(Array::of({3}));   // "Level %" shows "Level 3"
//
// The creation text also keys a translation table. No language is chosen in
// this program (`current_lang` stays ""), so fields only join and leave
// `visible_text_fields` as they are shown and hidden.
//
// The size of the laid-out text is measured by the back end on demand, once
// per text change. Font, size, colour and alignment are fixed when the field
// is made: their setters change the drawable's record only.

#include <string>
#include <vector>

#include "core/display/Clip.h"
#include "core/types/Array.h"
#include "core/types/Object.h"
#include "core/utils/Static.h"

namespace core::display {

class TextField : public Clip {
    TOL_NODE(TextField, Clip)

public:
    ~TextField() override;

    // Shows the text (the template `base_text` stays); nothing when it is
    // the text shown. Returns the text.
    std::string set_text(const std::string& text);
    const std::string& get_text() const;
    // Fills the "%" places of the creation text, left to right, with the
    // values taken off the front of the list (they leave the list; spare
    // ones stay, missing ones leave their places empty) and shows the
    // result. A creation text without "%" shows nothing new.
    void setValue(const core::types::Ref<core::types::Array>& values);

    // The creation text in the current language.
    const std::string& get_baseText() const;
    void set_baseText(const std::string& text) { base_text = text; }

    int get_size() const;
    const std::string& get_font() const;
    const std::string& get_color() const;
    const std::string& get_align() const;
    int set_size(int size);
    std::string set_font(const std::string& font);
    std::string set_color(const std::string& color);
    std::string set_align(const std::string& align);

    // The size of the laid-out text (measured when the text has changed).
    double get_textWidth();
    double get_textHeight();

    // Joins `visible_text_fields` when a translatable field becomes
    // globally visible, leaves it when it is not.
    void calcGlobalVisible() override;
    void update_translation() {}

    // The translation check: takes the creation text in the current
    // language, when one is chosen and the field is shown.
    void calc_translation();

    // Chooses the display language: re-translates the visible fields and
    // dispatches "translation" on the global tick dispatcher.
    static void setLanguage(const std::string& language);
    // The key's text in the current language, or the fallback.
    static std::string findTranslation(const std::string& key, const std::string& fallback);

    std::string base_text;
    std::string translationBaseText;
    bool is_translation = false;
    // The values during a `setValue`; null otherwise.
    core::types::Ref<core::types::Array> value_array;
    bool recalc_text_size = true;
    double textWidth = 0;
    double textHeight = 0;

    // The translatable fields that are globally visible now (not owned: a
    // field leaves the list when it goes).
    static inline core::utils::Static<std::vector<TextField*>> visible_text_fields;
    // The chosen language; "" for none.
    static inline core::utils::Static<std::string> current_lang;
    // The translation table: creation text -> (language -> text). Filled
    // from the generated table at start-up; null or empty means none.
    static inline core::utils::Static<core::types::Ref<core::types::Object>> translation_list;

protected:
    TextField(int width, int height, std::string text, int size, std::string color, std::string align,
              std::string font, bool input, bool multiline, int max_chars);
    void constructor();

private:
    void calc_text_size();
    void leaveVisibleList();
    bool inVisibleList() const;

    struct Settings {
        int width, height;
        std::string text;
        int size;
        std::string color, align, font;
        bool input, multiline;
        int max_chars;
    } settings_;
};

}  // namespace core::display
