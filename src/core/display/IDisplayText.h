#pragma once
// A node's own text field on a display back end. The field is made from the
// node's text drawable with its font, size, colour, alignment and box; only
// the text changes afterwards. Both back ends lay text out through the one
// text service of the platform, so a text measures the same on either.

#include <string>

#include "core/types/RefCounted.h"

namespace core::display {

class IDisplayText : public core::types::RefCounted {
public:
    virtual void setText(const std::string& text) = 0;
    // The size of the laid-out text, without the box's gutter.
    virtual double textWidth() = 0;
    virtual double textHeight() = 0;
};

}  // namespace core::display
