#pragma once
// A node's own text field on a display back end. The field is made from the
// node's text drawable with its font, size, colour, alignment and box; only
// the text changes afterwards. Both back ends lay text out through the one
// text service of the platform, so a text measures the same on either.
//
// The count is a virtual base, shared with IDisplayObject, so that a back
// end's text field may be a display object as well (the GPU layer's is).

#include <string>

#include "core/types/RefCounted.h"

namespace core::display {

class IDisplayText : public virtual core::types::RefCounted {
public:
    virtual void setText(const std::string& text) = 0;
    // The size of the laid-out text, without the box's gutter.
    virtual double textWidth() = 0;
    virtual double textHeight() = 0;
};

}  // namespace core::display
