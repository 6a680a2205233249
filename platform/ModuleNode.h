#pragma once
// An object a bridge module hands out as a handle that takes its placement
// and show writes by a direct call: the engine's adapters find it once, when
// they receive the handle, and then write without going through the
// module's untyped operations (a write per property per frame is the
// busiest traffic between them). A handle that is not one takes the same
// writes through the operations.
//
// Rotation is in radians; visibility is any value but 0.

namespace platform {

class ModuleNode {
public:
    enum class Property { X, Y, ScaleX, ScaleY, Rotation, Alpha, Visible };

    virtual void setProperty(Property property, double value) = 0;

protected:
    ~ModuleNode() = default;
};

}  // namespace platform
