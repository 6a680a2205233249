#pragma once
// A number drawn as a row of character clips. A character clip has one
// frame per digit (frame n shows the digit n) and may label other frames
// with other characters. The subclass's builder places one character clip
// as the field's first child; its class becomes `number_class` and the
// child goes. Each `setText` then draws a fresh row: one clip per
// character, each placed at the row's width so far (its bounds always hold
// its own origin) plus the spacing, the row aligned on the field's origin
// and centred on it vertically.

#include <string>

#include "core/display/common/Node.h"
#include "core/utils/Class.h"

namespace app::common {

class ValueField : public core::display::common::Node {
    TOL_NODE(ValueField, core::display::common::Node)

public:
    static constexpr int ALIGN_CENTER = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_LEFT = 2;

    // The number in decimal, drawn with `setText`.
    void setValue(int value, double spacing = 0);
    // Draws the text; a character that is no digit shows its labelled frame,
    // frame 0 without one.
    void setText(const std::string& text, double spacing = 0);

    const core::types::Ref<core::utils::Class>& get_number_class() const { return number_class; }
    void set_number_class(core::types::Ref<core::utils::Class> c) { number_class = std::move(c); }
    int get_align() const { return align; }
    void set_align(int a) { align = a; }

protected:
    ValueField() = default;
    void constructor();

private:
    core::types::Ref<core::utils::Class> number_class;
    int align = ALIGN_CENTER;
};

}  // namespace app::common
