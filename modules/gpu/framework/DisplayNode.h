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
//
// Each object keeps what it drew with last (its place in the draw list, a
// sprite the state it hands its children), so that a frame redraws only
// what changed: a change marks the object, and marks upwards that something
// below changed, only until it meets an ancestor already marked so. A
// hidden object, or one without alpha, is in no list: showing it again
// rebuilds the list.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/Affine.h"
#include "modules/gpu/framework/DrawList.h"
#include "platform/BlendMode.h"
#include "platform/ModuleNode.h"

namespace modules::gpu::framework {

class Sprite;

class DisplayNode : public core::types::RefCounted, public platform::ModuleNode {
    // First, on the object's first cache lines: what a frame's walk reads
    // of an object. `own_` and `below_`: its own changes (at first: all of
    // it), and those below it, since it was last drawn.
    uint8_t own_ = 1, below_ = 0;
    bool visible_ = true;
    bool local_dirty_ = true;
    // A sprite: one that holds children.
    bool sprite_ = false;
    double alpha_ = 1;
    Affine local_;
    double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, rotation_ = 0;
    std::optional<platform::BlendMode> blend_;
    Sprite* parent_ = nullptr;

public:
    ~DisplayNode() override = default;

    void setX(double v) { setField(x_, v); }
    void setY(double v) { setField(y_, v); }
    void setScaleX(double v) { setField(scale_x_, v); }
    void setScaleY(double v) { setField(scale_y_, v); }
    void setRotation(double radians) { setField(rotation_, radians); }
    void setAlpha(double v) {
        if (alpha_ == v) return;
        const bool was = alpha_ > 0;
        alpha_ = v;
        mark(was == (v > 0) ? CHANGED : CHANGED | LISTED);
    }
    void setVisible(bool v) {
        if (visible_ != v) visible_ = v, mark(CHANGED | LISTED);
    }
    // A mode that draws as "normal" is none of its own.
    void setBlendMode(platform::BlendMode mode) {
        const auto own = platform::blendModeDrawsOwn(mode) ? std::optional(mode) : std::nullopt;
        if (blend_ != own) blend_ = own, mark(CHANGED);
    }

    // The same writes by their names (the engine's adapters write so).
    void setProperty(Property property, double value) final;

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

    // Writes its items of the draw list (and those of what it holds) from
    // what its parent hands down: all of them when `force` (the parent
    // changed, or the list is rebuilt), else only those of what changed.
    virtual void draw(DrawList& list, const DrawState& parent, bool force) = 0;

    // Goes up whenever a change reaches this object as the top of its tree
    // while nothing before it since the last frame did; what lies under a
    // hidden object counts nothing.
    unsigned long revision() const { return revision_; }
    // Whether it, or anything under it, changed since it was last drawn.
    bool dirty() const { return own_ != 0 || below_ != 0; }
    // Whether what changed there changes which objects are drawn or their
    // order.
    bool relisted() const { return ((own_ | below_) & LISTED) != 0; }

protected:
    // Kinds of change: of what the object draws or hands down, and of which
    // objects are drawn and in what order.
    static constexpr uint8_t CHANGED = 1, LISTED = 2;

    DisplayNode() = default;
    // What it shows changed.
    void touch() { mark(CHANGED); }
    void mark(uint8_t kind);
    // The object and what it holds join (true) or leave the stage.
    virtual void setOnStage(bool on);
    // Whether it is in the draw list: shown, with some alpha.
    bool listed() const { return visible_ && alpha_ > 0; }
    // Takes its marks for the walk that draws it; true when it must draw
    // itself again.
    bool take(bool force) {
        force = force || own_ != 0;
        own_ = below_ = 0;
        return force;
    }
    // The state it draws with from its parent's; `shows` false when it
    // draws nothing.
    DrawState drawState(const DrawState& parent);

private:
    friend class Sprite;
    friend class Framework;

    void setField(double& field, double v) {
        if (field == v) return;
        field = v;
        local_dirty_ = true;
        mark(CHANGED);
    }

    bool on_stage_ = false;
    unsigned long revision_ = 0;
};

}  // namespace modules::gpu::framework
