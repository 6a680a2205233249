#include "modules/gpu/framework/Sprite.h"

#include <algorithm>
#include <cmath>

#include "modules/gpu/framework/Painter.h"

namespace modules::gpu::framework {

using core::types::Ref;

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
    touch();
}

void Sprite::removeChild(const Ref<DisplayNode>& child) {
    const int i = getChildIndex(child.get());
    if (i < 0) return;
    Ref<DisplayNode> keep = child;
    children_.erase(children_.begin() + i);
    child->parent_ = nullptr;
    if (child->onStage()) child->setOnStage(false);
    touch();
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
    touch();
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

void Sprite::paint(Painter& painter, const Affine& parent, double alpha, platform::BlendMode blend) {
    Affine m;
    double a;
    platform::BlendMode b;
    if (children_.empty() || !drawState(parent, alpha, blend, m, a, b)) return;
    bool clipped = false;
    if (clip_) {
        // The clip rectangle's box on screen.
        const double xs[4] = {clip_->x, clip_->x + clip_->width, clip_->x + clip_->width, clip_->x};
        const double ys[4] = {clip_->y, clip_->y, clip_->y + clip_->height, clip_->y + clip_->height};
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            double px, py;
            m.apply(xs[i], ys[i], px, py);
            x0 = std::fmin(x0, px);
            y0 = std::fmin(y0, py);
            x1 = std::fmax(x1, px);
            y1 = std::fmax(y1, py);
        }
        if (!painter.pushClip(x0, y0, x1, y1)) return;
        clipped = true;
    }
    for (const auto& c : children_) c->paint(painter, m, a, b);
    if (clipped) painter.popClip();
}

}  // namespace modules::gpu::framework
