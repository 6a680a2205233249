#include "modules/gpu/framework/Sprite.h"

#include <algorithm>
#include <cmath>


namespace modules::gpu::framework {

using core::types::Ref;

namespace {

// Asks for the lines of an object that a walk reads (a fetch past its end
// does no harm).
inline void fetch(const DisplayNode* node) {
    const char* p = reinterpret_cast<const char*>(node);
    for (int at = 0; at < 6 * 64; at += 64) __builtin_prefetch(p + at);
}

}  // namespace

Sprite::~Sprite() {
    for (auto& c : children_) c->parent_ = nullptr;
}

bool Sprite::contains(const DisplayNode* node) const {
    for (const DisplayNode* p = this; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

void Sprite::addChild(const Ref<DisplayNode>& child) {
    if (!child || contains(child.get())) return;
    if (child->parent_ == this) {
        setChildIndex(child, numChildren() - 1);
        return;
    }
    Ref<DisplayNode> keep = child;
    if (Sprite* old = child->parent_) old->removeChild(child);
    children_.push_back(child);
    child->parent_ = this;
    if (onStage()) child->setOnStage(true);
    mark(LISTED);
}

void Sprite::removeChild(const Ref<DisplayNode>& child) {
    const int i = getChildIndex(child.get());
    if (i < 0) return;
    Ref<DisplayNode> keep = child;
    children_.erase(children_.begin() + i);
    child->parent_ = nullptr;
    if (child->onStage()) child->setOnStage(false);
    mark(LISTED);
}

void Sprite::removeFromParent() {
    if (Sprite* p = parent()) p->removeChild(Ref<DisplayNode>(this));
}

void Sprite::setChildIndex(const Ref<DisplayNode>& child, int index) {
    const int from = getChildIndex(child.get());
    if (from < 0) return;
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to) return;
    Ref<DisplayNode> keep = child;
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + to, keep);
    mark(LISTED);
}

DisplayNode* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

int Sprite::getChildIndex(const DisplayNode* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Sprite::setOnStage(bool on) {
    if (onStage() == on) return;
    DisplayNode::setOnStage(on);
    // A copy: stage listeners may change the tree.
    const std::vector<Ref<DisplayNode>> list = children_;
    for (const auto& c : list)
        if (c->parent_ == this) c->setOnStage(on);
}

void Sprite::describe(Placement& r) const {
    DisplayNode::describe(r);
    r.clipped = clip_.has_value();
    if (clip_) r.rx = clip_->x, r.ry = clip_->y, r.rw = clip_->width, r.rh = clip_->height;
}

void Sprite::draw(DrawList& list, const DrawState& parent) {
    if (!listed()) return;
    take();
    // An empty one hands nothing down: a child's coming rebuilds the list.
    if (children_.empty()) return;
    const DrawState state = list.handed(list.add(*this, Placement::SPRITE, parent));
    // The children lie apart in memory: each is fetched some turns ahead
    // of its own, so that the fetches overlap.
    const size_t n = children_.size();
    constexpr size_t AHEAD = 8;
    for (size_t i = 0; i < n && i < AHEAD; ++i) fetch(children_[i].get());
    for (size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) fetch(children_[i + AHEAD].get());
        children_[i]->draw(list, state);
    }
}

}  // namespace modules::gpu::framework
