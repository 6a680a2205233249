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
    if (child->___isAncestorOf(this)) {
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
        if (child->___isAncestorOf(this)) return;
    }

    children.push_back(child);
    ++___child_adds;
    child->parent = this;
    const uint32_t link = ++child->___link_seq;
    const bool wasAttached = root && child->root == root;

    if (!abstractClass) {
        IDisplayObject* mine = ___getContainer();
        IDisplayObject* theirs = child->___getContainer();
        if (mine && theirs) mine->addChild(child->___container);
    }

    ___fire(Event::ADDED);
    if (child->___link_seq != link) return;  // a handler moved it on

    child->set_root(root);
    if (child->___link_seq != link) return;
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

    if (!abstractClass && ___container && child->___container)
        ___container->removeChild(child->___container);

    // Marked while it still has this parent, so the old ancestors are marked.
    child->___params_recalc = 0;
    child->recalc_transform(UPDATE_ALL, UPDATE_RECT);

    children.erase(children.begin() + index);
    const uint32_t link = ++child->___link_seq;
    // The item that made it forgets it (the node keeps its item).
    if (child->___frame_item && child->___frame_item->clip == child) child->___frame_item->clip = nullptr;

    ___fire(Event::REMOVED);
    if (child->___link_seq != link) return;  // added somewhere again by a handler

    child->set_root(nullptr);
    if (child->___link_seq != link) return;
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
    if (!abstractClass && ___container && i != j) {
        if (child->___container) ___container->setChildIndex(child->___container, i);
        if (other->___container) ___container->setChildIndex(other->___container, j);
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
    if (abstractClass || !___container) return;
    for (size_t i = 0; i < children.size(); ++i) {
        const Ref<IDisplayObject>& want = children[i]->___container;
        if (want && ___container->getChildAt(static_cast<int>(i)) != want.get())
            ___container->setChildIndex(want, static_cast<int>(i));
    }
}

// ---- Attachment ----------------------------------------------------------

void Clip::set_root(Clip* r) {
    // A node already leaving the root (its own detach handler, or a walk
    // started below it) does not leave twice.
    if (!r && ___link == Link::Leaving) return;
    Ref<Clip> self(this);
    const uint32_t seq = ++___attach_seq;
    // While this call runs, a walk from above that wants this node at
    // another root does not skip it, even when `root` already reads so.
    struct Pending {
        Clip& n;
        bool busy;
        Clip* target;
        Pending(Clip& n, Clip* r) : n(n), busy(n.___busy), target(n.___pending) {
            n.___busy = true;
            n.___pending = r;
        }
        ~Pending() {
            n.___busy = busy;
            n.___pending = target;
        }
    } pending(*this, r);

    Clip* o = root;
    const bool wasJoining = ___link == Link::Joining;
    // A join or leave under way is taken over by this call.
    if (r && ___link != Link::Stable) o = nullptr;
    ___link = Link::Stable;
    if (r) {
        root = r;
        if (o != r) ___link = Link::Joining;
    }

    // The children, from a copy: a child that has left meanwhile is
    // skipped, and those added meanwhile are walked after the others.
    auto wanted = [this, r](const Clip& c) {
        if (c.parent != this) return false;
        return c.root != r || (c.___busy && c.___pending != r);
    };
    std::vector<Ref<Clip>> list = children;
    uint32_t adds = ___child_adds;
    for (const auto& c : list) {
        if (!wanted(*c)) continue;
        c->set_root(r);
        if (___attach_seq != seq) return;  // a handler moved this node meanwhile
    }
    while (adds != ___child_adds) {
        adds = ___child_adds;
        std::unordered_set<const Clip*> seen;
        for (const auto& c : list) seen.insert(c.get());
        list = children;
        for (const auto& c : list) {
            if (seen.count(c.get()) || !wanted(*c)) continue;
            c->set_root(r);
            if (___attach_seq != seq) return;
        }
    }

    if (o == r) return;

    if (!r) {
        if (wasJoining) {
            // Leaving before its own attach was announced: nothing to
            // announce now either.
            root = nullptr;
            calcGlobalVisible();
            return;
        }
        ___link = Link::Leaving;
        if (play_state != STATE_STOP) ___leaveAnimation();
        if (globalVisible) add_render_update();
        calcGlobalVisible();
        ___fire(Event::REMOVED_FROM_ROOT);
        if (___attach_seq != seq) return;  // joined again from a handler
        ___link = Link::Stable;
        root = nullptr;
        return;
    }

    ___link = Link::Stable;
    if (play_state != STATE_STOP) ___joinAnimation();
    calcGlobalVisible();
    if (___attach_seq != seq) return;
    ___fire(Event::ADDED_TO_ROOT);
}

void Clip::calcGlobalVisible() {
    // A node on its way out reads as not visible, also inside its own
    // detach handler, like the descendants that left before it.
    if (!root || ___link == Link::Leaving)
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
