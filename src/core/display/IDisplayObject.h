#pragma once
// One node's object on a display back end: the container that carries the
// node's position, scales, rotation, alpha, visibility, blend mode and mask,
// and holds the containers of the node's children in child order (the last
// one drawn on top).
//
// A node writes each property through once, when it changes; it never reads
// them back. The back end keeps the objects it is given alive while they
// are linked. A node that shows content of its own (a picture or a text)
// adds one drawable object to its container, drawn above the children's
// containers.

#include <string>

#include "core/display/IDisplayText.h"
#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"

namespace core::display {

namespace clip {
class Graphics;
}

class IDisplayObject : public virtual core::types::RefCounted {
public:
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    virtual void setScaleX(double sx) = 0;
    virtual void setScaleY(double sy) = 0;
    // Degrees, positive turning the x axis towards the y axis. A back end
    // that works in radians converts.
    virtual void setRotation(double degrees) = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual void setVisible(bool visible) = 0;
    // A blend-mode name ("normal", "add", "multiply", "screen", "erase"),
    // passed on as given.
    virtual void setBlendMode(const std::string& mode) = 0;

    // Clips the container to the box, given in the node's own space;
    // replaces an earlier mask.
    virtual void setMask(const core::types::Rectangle& box) = 0;
    virtual void clearMask() = 0;

    // Children's containers. `addChild` puts the child on top;
    // `removeChild` takes it out (nothing when it is not a child);
    // `setChildIndex` moves it to the place, shifting those in between by
    // one (an out-of-range place moves it to the nearest end).
    virtual void addChild(const core::types::Ref<IDisplayObject>& child) = 0;
    virtual void removeChild(const core::types::Ref<IDisplayObject>& child) = 0;
    virtual void setChildIndex(const core::types::Ref<IDisplayObject>& child, int index) = 0;
    // The child container at the place, or null.
    virtual IDisplayObject* getChildAt(int index) const = 0;

    // The node's own drawable, made from an image drawable (the region's
    // picture, smoothing on) or a text drawable (its text field, returned
    // so the node can change the text; null when this back end shows no
    // text). A container shows one drawable at most: each of these replaces
    // the one shown before, and `removeDrawable` drops it.
    virtual void addImage(const clip::Graphics& image) = 0;
    virtual core::types::Ref<IDisplayText> addTextField(const clip::Graphics& text) = 0;
    virtual void removeDrawable() = 0;
};

}  // namespace core::display
