#pragma once
// One object of the retained GPU scene: a sprite (a container), an image or
// a text field. Each carries a position, two scales, a rotation in radians
// (positive turning the x axis towards the y axis), an alpha, a visibility
// flag and a blend mode; an object without a blend mode of its own ("normal"
// and the modes that draw as it) draws with its parent's, so alpha and mode
// reach each picture below one by one. Its place in the parent is translate(x, y) .
// rotate(rotation) . scale(scaleX, scaleY); alphas multiply down the tree.
//
// Objects are held by handles: a sprite holds its children, a child's link
// to its parent is plain and cleared when it leaves. An object is on the
// stage while its chain of parents reaches the framework's stage; the
// stage listener hears each change of that.

#include <functional>
#include <optional>
#include <string>

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/Affine.h"
#include "platform/BlendMode.h"

namespace modules::gpu::framework {

class Painter;
class Sprite;

class DisplayNode : public core::types::RefCounted {
public:
    ~DisplayNode() override = default;

    void setX(double v) { setField(x_, v); }
    void setY(double v) { setField(y_, v); }
    void setScaleX(double v) { setField(scale_x_, v); }
    void setScaleY(double v) { setField(scale_y_, v); }
    void setRotation(double radians) { setField(rotation_, radians); }
    void setAlpha(double v) {
        if (alpha_ != v) alpha_ = v, touch();
    }
    void setVisible(bool v) {
        if (visible_ != v) visible_ = v, touch();
    }
    // A mode that draws as "normal" is none of its own.
    void setBlendMode(platform::BlendMode mode) {
        const auto own = platform::blendModeDrawsOwn(mode) ? std::optional(mode) : std::nullopt;
        if (blend_ != own) blend_ = own, touch();
    }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scale_x_; }
    double scaleY() const { return scale_y_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    // Its own blend mode; none when it draws with its parent's.
    std::optional<platform::BlendMode> blendMode() const { return blend_; }

    std::string name;

    Sprite* parent() const { return parent_; }
    bool onStage() const { return on_stage_; }
    // Called with true when the object joins the stage and false when it
    // leaves it.
    std::function<void(bool onStage)> stageListener;

    // Its place in its parent.
    const Affine& localMatrix();

    // Draws itself (and what it holds) through the painter; `parent` maps
    // the parent's space to device pixels.
    virtual void paint(Painter& painter, const Affine& parent, double alpha, platform::BlendMode blend) = 0;

    // Goes up with every change of what the tree under this object, the top
    // of its tree, shows; what is off the stage counts nothing.
    unsigned long revision() const { return revision_; }

protected:
    DisplayNode() = default;
    // What it shows changed: counted on the top of the tree while on stage.
    void touch();
    // The object and what it holds join (true) or leave the stage.
    virtual void setOnStage(bool on);
    // The alpha, blend mode and matrix it draws with; false when hidden.
    bool drawState(const Affine& parent, double alpha, platform::BlendMode blend, Affine& m, double& a,
                   platform::BlendMode& b);

private:
    friend class Sprite;
    friend class Framework;

    void setField(double& field, double v) {
        if (field == v) return;
        field = v;
        local_dirty_ = true;
        touch();
    }

    double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::optional<platform::BlendMode> blend_;
    Sprite* parent_ = nullptr;
    bool on_stage_ = false;
    bool local_dirty_ = true;
    Affine local_;
    unsigned long revision_ = 0;
};

}  // namespace modules::gpu::framework
