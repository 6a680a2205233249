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

void Sprite::draw(DrawList& list, const DrawState& parent, bool force) {
    if (!listed()) return;
    if (!force && !dirty()) return;
    // An empty one hands nothing down: a child's coming rebuilds the list.
    if (children_.empty()) {
        take(force);
        return;
    }
    if (take(force)) {
        force = true;
        state_ = drawState(parent);
        if (clip_ && state_.shows) {
            // The clip rectangle's box on screen, in whole pixels, within
            // the clip in force.
            const double xs[4] = {clip_->x, clip_->x + clip_->width, clip_->x + clip_->width, clip_->x};
            const double ys[4] = {clip_->y, clip_->y, clip_->y + clip_->height, clip_->y + clip_->height};
            double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (int i = 0; i < 4; ++i) {
                double px, py;
                state_.m.apply(xs[i], ys[i], px, py);
                x0 = std::fmin(x0, px);
                y0 = std::fmin(y0, py);
                x1 = std::fmax(x1, px);
                y1 = std::fmax(y1, py);
            }
            const Box& outer = parent.clip;
            Box b{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
            if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) b = {};
            b.x0 = std::max(b.x0, outer.x0);
            b.y0 = std::max(b.y0, outer.y0);
            b.x1 = std::min(b.x1, outer.x1);
            b.y1 = std::min(b.y1, outer.y1);
            state_.clip = b;
            if (b.x1 <= b.x0 || b.y1 <= b.y0) state_.shows = false;
        }
    }
    // The children, and theirs, lie apart in memory: each is fetched some
    // turns ahead of its own, a sprite's list of children and then those
    // children a few turns later, so that the fetches overlap.
    const size_t n = children_.size();
    constexpr size_t FAR = 12, MID = 8, NEAR = 4;
    for (size_t i = 0; i < n && i < FAR; ++i) fetch(children_[i].get());
    for (size_t i = 0; i < n; ++i) {
        if (i + FAR < n) fetch(children_[i + FAR].get());
        if (i + MID < n) {
            const DisplayNode* c = children_[i + MID].get();
            if (c->sprite_ && (force || c->dirty())) {
                const auto& kids = static_cast<const Sprite*>(c)->children_;
                if (!kids.empty()) __builtin_prefetch(kids.data());
            }
        }
        if (i + NEAR < n) {
            const DisplayNode* c = children_[i + NEAR].get();
            if (c->sprite_ && (force || c->dirty())) {
                const auto& kids = static_cast<const Sprite*>(c)->children_;
                for (size_t k = 0; k < kids.size() && k < 4; ++k) fetch(kids[k].get());
            }
        }
        DisplayNode* c = children_[i].get();
        if (force || c->dirty()) c->draw(list, state_, force);
    }
}

}  // namespace modules::gpu::framework
