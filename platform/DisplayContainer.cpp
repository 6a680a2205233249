/*
 * Keeps the ordered child list and the children's parent links in step: insert sets both, detach
 * clears both, and adding or removing goes through them. When a child leaves or changes place, the
 * box it last covered is added to uncovered_ and the container is marked, because the child's own
 * state no longer tells this container what to repaint.
 */
#include "platform/DisplayContainer.h"

#include <algorithm>

#include "core/utils/Trace.h"

namespace platform {

using core::types::Ref;

DisplayContainer::DisplayContainer(int id, Ref<DisplayJournal> journal)
    : DisplayObject(Kind::Container, id, std::move(journal)) {}

DisplayContainer::~DisplayContainer() {
    // Other handles may keep a child alive longer than its container, and its plain parent pointer
    // would then dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

bool DisplayContainer::isSelfOrAncestor(const DisplayObject* o) const {
    // Climbs to the root. Accepting a match as a child would close a loop, and parent walks like
    // this one might never end.
    for (const DisplayObject* p = this; p; p = p->parent())
        if (p == o) return true;
    return false;
}

void DisplayContainer::addChild(const Ref<DisplayObject>& child) {
    if (!child) return;
    note("add " + child->label());
    insert(child, numChildren());
}

void DisplayContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    if (!child) return;
    note("addAt " + child->label() + " " + std::to_string(index));
    insert(child, index);
}

void DisplayContainer::insert(const Ref<DisplayObject>& child, int index) {
    if (isSelfOrAncestor(child.get())) {
        TRACE("display object ", child->label(), " cannot go inside itself");
        return;
    }
    Ref<DisplayObject> keep = child;  // the old parent may hold the last handle
    if (DisplayContainer* old = child->parent_) {
        int at = old->getChildIndex(child.get());
        // Detaching moves later children down by one. Putting A at 2 in [A, B, C] becomes 1 once A
        // is out, giving [B, A, C]: A lands just below the child that was at 2.
        if (old == this && at < index) --index;
        old->detach(at);
    }
    // Clamped only after the detach, which may have shortened this very list.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
    // Comes after the parent link is set, since changed() climbs that link to mark the new
    // ancestors.
    keep->changed();
}

void DisplayContainer::removeChild(const Ref<DisplayObject>& child) {
    if (!child) return;
    note("remove " + child->label());
    int at = getChildIndex(child.get());
    if (at >= 0) detach(at);
}

void DisplayContainer::detach(int index) {
    // This handle keeps the child alive past the erase, which may drop the list's last reference
    // to it.
    Ref<DisplayObject> child = children_[index];
    uncovered_.add(child->renderState().box);
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    // Marked here directly, because changedBelow() starts at the parent and skips this container.
    renderState().dirty |= RenderState::BELOW;
    changedBelow();
}

void DisplayContainer::setChildIndex(const Ref<DisplayObject>& child, int index) {
    if (!child) return;
    note("index " + child->label() + " " + std::to_string(index));
    int at = getChildIndex(child.get());
    if (at < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == at) return;
    Ref<DisplayObject> keep = children_[at];
    children_.erase(children_.begin() + at);
    // Here the index is the final place, without insert's shift: moving A to 2 in [A, B, C] gives
    // [B, C, A].
    children_.insert(children_.begin() + index, keep);
    // Only the pixels under the moved child can change.
    uncovered_.add(keep->renderState().box);
    renderState().dirty |= RenderState::BELOW;
    changedBelow();
}

DisplayObject* DisplayContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

int DisplayContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

}  // namespace platform
