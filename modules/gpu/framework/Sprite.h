#pragma once
// A container of the GPU scene: children in paint order (the last drawn on
// top) and an optional clip rectangle in its own space, which cuts what it
// and its children draw to that rectangle's box on screen.

#include <optional>
#include <vector>

#include "modules/gpu/framework/DisplayNode.h"

namespace modules::gpu::framework {

class Sprite : public DisplayNode {
public:
    Sprite() { sprite_ = true; }
    ~Sprite() override;

    // Appends the child on top; one that is a child already moves to the
    // top; one held by another sprite leaves it first. A sprite cannot be
    // added below itself.
    void addChild(const core::types::Ref<DisplayNode>& child);
    // Nothing when it is not a child.
    void removeChild(const core::types::Ref<DisplayNode>& child);
    // Moves the child to the place (kept inside the list), shifting those
    // in between by one; nothing when it is not a child.
    void setChildIndex(const core::types::Ref<DisplayNode>& child, int index);
    // Null outside the list.
    DisplayNode* getChildAt(int index) const;
    int getChildIndex(const DisplayNode* child) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    // Leaves the parent, if any.
    void removeFromParent();

    struct Rect {
        double x, y, width, height;
    };
    void setClipRect(std::optional<Rect> rect) {
        clip_ = rect;
        touch();
    }
    const std::optional<Rect>& clipRect() const { return clip_; }

    void draw(DrawList& list, const DrawState& parent) override;

protected:
    void setOnStage(bool on) override;
    void describe(Placement& record) const override;

private:
    friend class Framework;
    bool contains(const DisplayNode* node) const;

    std::vector<core::types::Ref<DisplayNode>> children_;
    std::optional<Rect> clip_;
};

}  // namespace modules::gpu::framework
