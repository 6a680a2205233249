/*
 * Builds a row of clips from the class of a sample child and replaces the whole row on each call.
 */
#include "app/common/ValueField.h"

#include "core/types/Value.h"
#include "core/utils/ClassUtils.h"
#include "core/utils/Trace.h"

namespace app::common {

using core::display::Clip;
using core::types::Ref;
using core::types::Value;
using core::utils::ClassUtils;

void ValueField::constructor() {
    // Read the class before the clear, which takes the sample away.
    if (Ref<Clip> first = getChildAt(0)) number_class = ClassUtils::getClass(Value(first));
    clear();
}

void ValueField::setValue(int value, double spacing) { setText(std::to_string(value), spacing); }

void ValueField::setText(const std::string& text, double spacing) {
    clear();
    Ref<Clip> row = Clip::create<Clip>();
    for (char c : text) {
        Ref<Clip> character = ClassUtils::createInstance(number_class).as<Clip>();
        if (!character) {
            TRACE("ValueField: no character class; \"", text, "\" is not drawn");
            break;
        }
        if (c >= '0' && c <= '9')
            character->gotoAndStop(c - '0');
        else
            character->gotoAndStop(character->getFrameIndex(std::string(1, c)));
        // The width is read before the character joins the row, so it covers only those already
        // placed.
        character->set_x(row->get_width() + spacing);
        row->addChild(character);
    }
    const double w = row->get_width(), h = row->get_height();
    // A row 60 wide starts at -30 when centred, at -60 when right-aligned and at 0 for any other
    // value.
    row->set_x(align == ALIGN_CENTER ? -w / 2 : align == ALIGN_RIGHT ? -w : 0);
    row->set_y(-h / 2);
    addChild(row);
}

}  // namespace app::common
