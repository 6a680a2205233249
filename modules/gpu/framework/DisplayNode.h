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
// An object that the last rebuild of a draw list drew holds its record
// there and writes each change into it as well, marking it, so that a frame
// redraws only what changed without visiting the tree. A change of which
// objects are drawn or in what order (and any change of an object without
// a record) marks the object, and marks upwards that something below
// changed, only until it meets an ancestor already marked so. A hidden
// object, or one without alpha, is in no list: showing it again rebuilds
// the list.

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
    // First, on the object's first cache lines: what a write and a rebuild
    // read of an object. `own_` and `below_`: its own changes (at first: all of
    // it), and those below it, since it was last drawn.
    uint8_t own_ = 1, below_ = 0;
    bool visible_ = true;
    bool local_dirty_ = true;
    // A sprite: one that holds children.
    bool sprite_ = false;
    // The record it holds, and the list that holds it; a write reads them
    // with the placement it writes.
    int record_ = -1;
    DrawList* list_ = nullptr;
    double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, rotation_ = 0;
    double alpha_ = 1;
    Affine local_;
    std::optional<platform::BlendMode> blend_;
    Sprite* parent_ = nullptr;

public:
    ~DisplayNode() override;

    void setX(double v) { setPlace(x_, &Placement::x, v); }
    void setY(double v) { setPlace(y_, &Placement::y, v); }
    void setScaleX(double v) { setPlace(scale_x_, &Placement::scale_x, v); }
    void setScaleY(double v) { setPlace(scale_y_, &Placement::scale_y, v); }
    void setRotation(double radians) { setPlace(rotation_, &Placement::rotation, radians); }
    void setAlpha(double v) {
        if (alpha_ == v) return;
        const bool was = alpha_ > 0;
        alpha_ = v;
        if (was != (v > 0)) {
            mark(CHANGED | LISTED);
        } else if (list_) {
            list_->records_[size_t(record_)].alpha = v;
            list_->mark(record_, DrawList::MOVED);
        } else {
            mark(CHANGED);
        }
    }
    void setVisible(bool v) {
        if (visible_ != v) visible_ = v, mark(CHANGED | LISTED);
    }
    // A mode that draws as "normal" is none of its own.
    void setBlendMode(platform::BlendMode mode) {
        const auto own = platform::blendModeDrawsOwn(mode) ? std::optional(mode) : std::nullopt;
        if (blend_ != own) blend_ = own, touch();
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

    // Adds its records and items to the draw list being rebuilt (and those
    // of what it holds), under what its parent hands down.
    virtual void draw(DrawList& list, const DrawState& parent) = 0;

    // Goes up whenever a change that the tree's marks carry reaches this
    // object as the top of its tree while nothing before it since the last
    // frame did; what lies under a hidden object counts nothing. (Changes of
    // objects holding a record count in the draw list's revision.)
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
    void touch() {
        if (list_)
            list_->mark(record_, DrawList::REREAD);
        else
            mark(CHANGED);
    }
    void mark(uint8_t kind);
    // The object and what it holds join (true) or leave the stage.
    virtual void setOnStage(bool on);
    // Whether it is in the draw list: shown, with some alpha.
    bool listed() const { return visible_ && alpha_ > 0; }
    // Takes its marks for the rebuild that draws it.
    void take() { own_ = below_ = 0; }
    // Writes what it draws with into its record (a sprite's clip, an
    // image's region as well).
    virtual void describe(Placement& record) const;
    // A picture that the draw list does not make itself: makes the item in
    // the state it draws with.
    virtual void paint(DrawList&, DrawItem& item, const DrawState&) { item.clear(); }

private:
    friend class Sprite;
    friend class Framework;
    friend class DrawList;

    void setPlace(double& field, double Placement::*copy, double v) {
        if (field == v) return;
        field = v;
        local_dirty_ = true;
        if (list_) {
            Placement& r = list_->records_[size_t(record_)];
            r.*copy = v;
            r.local_dirty = true;
            list_->mark(record_, DrawList::MOVED);
        } else {
            mark(CHANGED);
        }
    }

    bool on_stage_ = false;
    unsigned long revision_ = 0;
};

}  // namespace modules::gpu::framework
