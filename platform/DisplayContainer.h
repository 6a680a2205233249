#pragma once
// A display object that holds others, drawn in child order: the first child
// at the bottom, the last on top.

#include <vector>

#include "platform/DisplayObject.h"

namespace platform {

class DisplayContainer : public DisplayObject {
public:
    DisplayContainer(int id, core::types::Ref<DisplayJournal> journal);
    ~DisplayContainer() override;

    // Puts the child on top, taking it from its old parent first. A child
    // that is this container or one of its ancestors is refused.
    void addChild(const core::types::Ref<DisplayObject>& child);
    // Puts the child at the place (clamped to 0 .. numChildren).
    void addChildAt(const core::types::Ref<DisplayObject>& child, int index);
    // Takes the child out; nothing when it is not a child.
    void removeChild(const core::types::Ref<DisplayObject>& child);
    // Moves the child to the place, shifting those in between by one; a
    // place out of range moves it to the nearest end; nothing for an object
    // that is not a child.
    void setChildIndex(const core::types::Ref<DisplayObject>& child, int index);

    // The child at the place, or null.
    DisplayObject* getChildAt(int index) const;
    // The place of the child, or -1.
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return int(children_.size()); }
    const std::vector<core::types::Ref<DisplayObject>>& children() const { return children_; }

    // For the compositor that draws it: the boxes of children that left or
    // moved since it last drew; kept only while the container is marked.
    Box& uncovered() { return uncovered_; }

private:
    bool isSelfOrAncestor(const DisplayObject* o) const;
    void insert(const core::types::Ref<DisplayObject>& child, int index);
    void detach(int index);

    std::vector<core::types::Ref<DisplayObject>> children_;
    Box uncovered_;
};

}  // namespace platform
