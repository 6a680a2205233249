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

#include <cstdint>
#include <string>

#include "core/display/IDisplayText.h"
#include "core/types/Rectangle.h"
#include "core/types/RefCounted.h"

namespace core::display {

namespace clip {
class Graphics;
}

class IDisplayObject;

// A way to one object's placement, alpha and visibility that a node keeps
// next to its own placement, so that its most frequent writes reach the back
// end's object without passing through the container object first:
// `write(target, property, value)` does what the matching setter of the
// container does (rotation in degrees; visibility 1 or 0). It stays valid
// while the node holds the container it came from.
struct PlacementWriter {
    enum Property : uint8_t { X, Y, ScaleX, ScaleY, Rotation, Alpha, Visible };
    using Write = void (*)(void* target, Property property, double value);

    void* target = nullptr;
    Write write = nullptr;

    // Through the object's own setters.
    static PlacementWriter of(IDisplayObject& object);
    // A writer to an object of type T, which has the setters of a
    // container (setX, ..., setVisible).
    template <class T>
    static PlacementWriter to(T& object) {
        return {&object, [](void* target, Property property, double v) {
                    T& o = *static_cast<T*>(target);
                    switch (property) {
                    case X: o.setX(v); break;
                    case Y: o.setY(v); break;
                    case ScaleX: o.setScaleX(v); break;
                    case ScaleY: o.setScaleY(v); break;
                    case Rotation: o.setRotation(v); break;
                    case Alpha: o.setAlpha(v); break;
                    case Visible: o.setVisible(v != 0); break;
                    }
                }};
    }
    void operator()(Property property, double value) const { write(target, property, value); }
};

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

    // The writer of this object's placement, alpha and visibility; by
    // default through the setters above. A back end whose setters only pass
    // the value on gives one that writes to the object behind.
    virtual PlacementWriter placementWriter() { return PlacementWriter::of(*this); }
};

inline PlacementWriter PlacementWriter::of(IDisplayObject& object) {
    return to(object);
}

}  // namespace core::display
