#include "core/display/Clip.h"

#include <cstdlib>
#include <unordered_set>

#include "core/display/clip/Graphics.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/utils/Trace.h"

// The tree and attachment.

namespace core::display {

using core::events::Event;
using core::types::Ref;

// ---- Tree ----------------------------------------------------------------

int Clip::getChildIndex(const Clip* child) const {
    if (!child) return -1;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<int>(i);
    return -1;
}

Ref<Clip> Clip::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index];
}

Ref<Clip> Clip::getChildByName(const std::string& n) const {
    for (const auto& c : children)
        if (c->name && *c->name == n) return c;
    return nullptr;
}

// The operations that change a child list take their own hold of the node
// first: the argument may be a reference into the very list they change.

void Clip::addChild(const Ref<Clip>& node) {
    Ref<Clip> child = node;
    if (!child || getChildIndex(child.get()) >= 0) return;
    if (child->isAncestorOf(this)) {
        TRACE("addChild: a node cannot be added below itself");
        return;
    }
    Ref<Clip> self(this);
    if (Clip* old = child->parent) {
        // Still held by another parent: it leaves that one first. A node
        // whose removal is under way (out of the list, parent still set) is
        // simply taken over; the pending removal sees it and stops.
        old->removeChild(child);
        if (getChildIndex(child.get()) >= 0) return;
        if (child->parent && child->parent->getChildIndex(child.get()) >= 0)
            return;  // placed by a handler
        if (child->isAncestorOf(this)) return;
    }

    children.push_back(child);
    ++adds_;
    child->parent = this;
    const uint32_t link = ++child->moves_;
    const bool wasAttached = root && child->root == root;

    if (!abstractClass) {
        IDisplayObject* mine = getContainer();
        IDisplayObject* theirs = child->getContainer();
        if (mine && theirs) mine->addChild(child->display_object_);
    }

    fire(Event::ADDED);
    if (child->moves_ != link) return;  // a handler moved it on

    child->set_root(rootForChildren());
    if (child->moves_ != link) return;
    if (wasAttached) child->calcGlobalVisible();

    child->___params_recalc = 0;
    child->recalc_transform(UPDATE_ALL, UPDATE_RECT);
    if (abstractClass) child->set_abstractClass(true);
}

void Clip::removeChild(const Ref<Clip>& child) {
    removeChildAt(getChildIndex(child.get()));
}

void Clip::removeChildAt(int index) {
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    Ref<Clip> self(this);
    Ref<Clip> child = children[index];

    if (!abstractClass && display_object_ && child->display_object_)
        display_object_->removeChild(child->display_object_);

    // Marked while it still has this parent, so the old ancestors are marked.
    child->___params_recalc = 0;
    child->recalc_transform(UPDATE_ALL, UPDATE_RECT);

    children.erase(children.begin() + index);
    const uint32_t link = ++child->moves_;
    // The item that made it forgets it (the node keeps its item). A frame
    // application lets go of the item before it removes the node; any other
    // removal holds the item back (see isItemHeldBack).
    if (child->___frame_item && child->___frame_item->clip == child) {
        child->___frame_item->clip = nullptr;
        if (frames && !isItemHeldBack(child->___frame_item.get())) heldBack_.push_back(child->___frame_item);
    }

    fire(Event::REMOVED);
    if (child->moves_ != link) return;  // added somewhere again by a handler

    child->set_root(nullptr);
    if (child->moves_ != link) return;
    child->parent = nullptr;
}

void Clip::remove() {
    if (parent) parent->removeChild(Ref<Clip>(this));
}

void Clip::clear() {
    Ref<Clip> self(this);
    while (!children.empty()) removeChildAt(0);
}

void Clip::setChildIndex(const Ref<Clip>& node, int index) {
    Ref<Clip> child = node;
    int j = getChildIndex(child.get());
    if (j < 0) return;
    int i = index < 0 ? 0 : index;
    if (i >= static_cast<int>(children.size())) return;
    Ref<Clip> other = children[i];
    children[j] = other;
    children[i] = child;
    // The back end follows the swap at once, so that what is drawn on top
    // is what the hit test finds: the child's container moves to i (those
    // in between shift by one), then the other's to j, which puts the
    // shifted ones back. Done before the hooks, which may change the list.
    if (!abstractClass && display_object_ && i != j) {
        if (child->display_object_) display_object_->setChildIndex(child->display_object_, i);
        if (other->display_object_) display_object_->setChildIndex(other->display_object_, j);
    }
    child->add_update();
    other->add_update();
}

void Clip::changeChildIndex(const Ref<Clip>& node, int index) {
    Ref<Clip> child = node;
    int j = getChildIndex(child.get());
    if (j < 0 || index < 0 || index >= static_cast<int>(children.size())) return;
    // Each swap starts from where the child stands now: a hook may have
    // moved it or shortened the list.
    for (int steps = std::abs(index - j); steps > 0; --steps) {
        if (j < 0 || j == index || index >= static_cast<int>(children.size())) return;
        setChildIndex(child, j < index ? j + 1 : j - 1);
        j = getChildIndex(child.get());
    }
}

void Clip::orderChildren(const std::vector<Ref<Clip>>& first) {
    // Most often the order stands already (a timeline frame after frame):
    // the listed children lead the list in the listed order.
    size_t k = 0;
    bool stands = true;
    for (const auto& c : first) {
        if (k < children.size() && children[k] == c) {
            ++k;
        } else if (c && c->parent == this) {
            stands = false;
            break;
        }
    }
    if (stands) {
        ___updateNativeChilds();
        return;
    }
    std::vector<Ref<Clip>> order;
    order.reserve(children.size());
    std::vector<bool> taken(children.size(), false);
    for (const auto& c : first) {
        const int i = getChildIndex(c.get());
        if (i < 0 || taken[i]) continue;
        taken[i] = true;
        order.push_back(c);
    }
    for (size_t i = 0; i < children.size(); ++i)
        if (!taken[i]) order.push_back(children[i]);
    children.swap(order);
    ___updateNativeChilds();
}

void Clip::___updateNativeChilds() {
    if (abstractClass || !display_object_) return;
    for (size_t i = 0; i < children.size(); ++i) {
        const Ref<IDisplayObject>& want = children[i]->display_object_;
        if (want && display_object_->getChildAt(static_cast<int>(i)) != want.get())
            display_object_->setChildIndex(want, static_cast<int>(i));
    }
}

// ---- Attachment ----------------------------------------------------------
//
// The rule. Every change of a child list walks the node it moved at once
// (addChild, removeChildAt): a walk takes a node and its subtree to a
// target, the root or none, children first, so each node is announced
// after all of its descendants. A walk records its target on the node
// (`target_`); a child is walked when its recorded target differs from the
// walk's. A node's state moves Out -> Joining -> In -> Leaving -> Out, and
// only two steps announce: Joining -> In fires "added_TO_ROOT", In ->
// Leaving fires "removed_from_root", so the two alternate on every node
// whatever the handlers do. A handler may start walks on any node: the
// newest walk on a node finishes it and an older one stops there, and a
// walk also takes in the children added while it ran. So once the
// outermost operation returns, a node is attached exactly when its chain
// of parents reaches the root.

namespace {

// Marks the walk running on a node for its duration, and gives back the
// one it interrupted at the end.
class ActiveWalk {
public:
    ActiveWalk(uint32_t& slot, uint32_t walk) : slot_(slot), prev_(slot) { slot_ = walk; }
    ~ActiveWalk() { slot_ = prev_; }
    ActiveWalk(const ActiveWalk&) = delete;
    ActiveWalk& operator=(const ActiveWalk&) = delete;

private:
    uint32_t& slot_;
    uint32_t prev_;
};

}  // namespace

Clip* Clip::rootForChildren() const {
    // A node whose detach is announced hands no root on; one still walking
    // its children out hands its root to a newcomer, and its walk then
    // takes the newcomer out again.
    return attach_ == Attach::Joining || attach_ == Attach::In ? root : nullptr;
}

void Clip::set_root(Clip* r) {
    // A walk towards the same target is under way on this node (its own
    // announcement included): that walk finishes the job.
    if (r == target_ && activeWalk_ == walks_ && activeWalk_ != 0) return;
    Ref<Clip> self(this);
    const uint32_t walk = ++walks_;
    ActiveWalk active(activeWalk_, walk);
    target_ = r;

    if (r) {
        // A node inside its own detach announcement has announced it: it
        // joins as a new one.
        if (attach_ == Attach::Leaving) attach_ = Attach::Out;
        if (attach_ == Attach::Out) attach_ = Attach::Joining;
        root = r;
        if (!walkChildren(r, walk)) return;
        if (attach_ != Attach::Joining) return;  // announced already
        attach_ = Attach::In;
        if (play_state != STATE_STOP) joinAnimation();
        calcGlobalVisible();
        if (walks_ != walk) return;
        fire(Event::ADDED_TO_ROOT);
        return;
    }

    if (!walkChildren(nullptr, walk)) return;
    switch (attach_) {
    case Attach::Out:
    case Attach::Leaving:
        return;
    case Attach::Joining:
        // Leaving before its attach was announced: nothing to announce now
        // either.
        attach_ = Attach::Out;
        root = nullptr;
        calcGlobalVisible();
        return;
    case Attach::In:
        attach_ = Attach::Leaving;
        if (play_state != STATE_STOP) leaveAnimation();
        if (globalVisible) add_render_update();
        calcGlobalVisible();
        fire(Event::REMOVED_FROM_ROOT);
        if (walks_ != walk) return;  // attached again by a handler
        attach_ = Attach::Out;
        root = nullptr;
        return;
    }
}

bool Clip::walkChildren(Clip* r, uint32_t walk) {
    // From a copy: a child that has left meanwhile is skipped, and those
    // added meanwhile are walked after the others.
    auto wanted = [this, r](const Clip& c) { return c.parent == this && c.target_ != r; };
    std::vector<Ref<Clip>> list = children;
    uint32_t adds = adds_;
    for (const auto& c : list) {
        if (!wanted(*c)) continue;
        c->set_root(r);
        if (walks_ != walk) return false;  // a newer walk on this node took over
    }
    while (adds != adds_) {
        adds = adds_;
        std::unordered_set<const Clip*> seen;
        for (const auto& c : list) seen.insert(c.get());
        list = children;
        for (const auto& c : list) {
            if (seen.count(c.get()) || !wanted(*c)) continue;
            c->set_root(r);
            if (walks_ != walk) return false;
        }
    }
    return true;
}

void Clip::calcGlobalVisible() {
    // A node on its way out reads as not visible, also inside its own
    // detach handler, like the descendants that left before it.
    if (!root || attach_ == Attach::Leaving)
        globalVisible = false;
    else if (parent)
        globalVisible = visible && parent->globalVisible;
    else
        globalVisible = visible;
    if (!globalVisible && graphics) graphics->hide();
    // The live list, by index: an override may change the tree.
    for (size_t i = 0; i < children.size(); ++i) {
        Ref<Clip> c = children[i];
        c->calcGlobalVisible();
    }
}

void Clip::add_render_update() {
    // The render pass draws nothing of its own and ignores the box; it is
    // computed all the same, which brings matrices and bounds up to date.
    if (isMask())
        get_global_mask_rect();
    else
        get_global_rect();
}

}  // namespace core::display
