/*
 * Keeps the matrices and bounding boxes of a tree of display nodes current on demand. A change
 * only sets bits in ___params_recalc on the node, its descendants and its ancestors. A later
 * getter calls updatePass(), which works from the root down, rebuilds the marked matrices and
 * drops stale boxes; get_rect() and the global box getters then fill those caches again. The mask
 * and matrix setters go through the same marking, so a change that skips it leaves getters
 * answering from old caches.
 */
#include "core/display/Clip.h"

#include <cmath>

#include "core/display/clip/Graphics.h"
#include "core/utils/MathUtils.h"

// Dirty marking, matrices, bounds and masks.

namespace core::display {

using core::types::make;
using core::types::Matrix2D;
using core::types::Point;
using core::types::Rectangle;
using core::types::Ref;
using core::utils::MathUtils;

// ---- Dirty marking and the pass ------------------------------------------

void Clip::recalc_transform(int own, int up) {
    // Marked since the last pass with these bits already: the walk made
    // then stands. A change that needs more (a move after a hide) walks
    // again, or the new bits would reach neither this node's matrix nor
    // its descendants'.
    if (markedWith(own)) return;
    ___params_recalc |= UPDATE_WAS;
    // Ancestors need bits too: their bounds may depend on this node, and processNode() turns back
    // at a node whose bits are 0, so an unmarked ancestor would end the walk above this one.
    for (Clip* p = parent; p; p = p->parent) p->___params_recalc |= up;
    markDown(own);
}

void Clip::markDown(int own) {
    ___params_recalc |= own;
    for (const auto& c : children) c->markDown(own);
}

void Clip::updatePass() {
    // Ancestors go first because a global matrix is built from the parent's. If their walk already
    // came through here, the bits are 0 and the call below returns at once.
    if (parent) parent->updatePass();
    processNode(parent ? &parent->___global_transform : nullptr);
}

void Clip::processNode(const Matrix2D* parentGlobal) {
    if (___params_recalc == 0) return;
    const int bits = ___params_recalc;
    ___params_recalc = 0;
    if (bits & UPDATE_TRANSFORM) {
        buildLocal();
        if (parentGlobal)
            ___global_transform.multiplyMatrixes(*parentGlobal, transform);
        else
            ___global_transform.copy(transform);
    }
    // Must follow the matrix step above, since the children multiply by the matrix passed here.
    for (size_t i = 0; i < children.size(); ++i) children[i]->processNode(&___global_transform);
    if (bits & UPDATE_RECT) {
        ___recalc_rect = true;
        ___global_rect = nullptr;
        ___global_mask_rect = nullptr;
    }
}

void Clip::buildLocal() {
    Matrix2D& m = transform;
    m.m11 = scaleX;
    m.m12 = 0;
    m.m21 = 0;
    m.m22 = scaleY;
    m.dx = x;
    m.dy = y;
    if (rotation != 0) {
        const double t = rotation * MathUtils::DEG2RAD;
        const double c = std::cos(t);
        const double s = std::sin(t);
        // Scale applies before rotation, which is in degrees: rotation 90 with scaleX 2 and scaleY
        // 3 gives, up to rounding, m11 0, m12 2, m21 -3, m22 0.
        m.m11 = c * scaleX;
        m.m12 = s * scaleX;
        m.m21 = -s * scaleY;
        m.m22 = c * scaleY;
    }
    m.text_unchanged();
}

const Matrix2D& Clip::get_globalTransform() {
    updatePass();
    return ___global_transform;
}

// ---- Bounds --------------------------------------------------------------

Rectangle& Clip::get_rect() {
    updatePass();
    if (!___recalc_rect) return ___rect;
    ___recalc_rect = false;

    // The drawable's box, or the origin alone: the origin always lies in
    // the bounds.
    double minX = 0, maxX = graphics ? graphics->get_width() : 0, minY = 0,
           maxY = graphics ? graphics->get_height() : 0;
    // Boxes only widen the starting range, so a lone child spanning x 10 to 20 in a node with no
    // graphics gives 0 to 20, not 10 to 20.
    for (size_t i = 0; i < children.size(); ++i) {
        Ref<Clip> c = children[i];
        if (!c->visible) continue;
        if (!c->___local_rect) {
            Ref<Rectangle> box = make<Rectangle>();
            // A masked child counts with its mask's box, however large its content. This node's
            // own mask plays no part in its own rect.
            if (c->isMask())
                box->copy(*c->mask_rect);
            else
                box->copy(c->get_rect());
            if (!c->transform.unchanged) box->multiply(c->transform);
            c->___local_rect = box;
        }
        const Rectangle& b = *c->___local_rect;
        minX = std::min(minX, b.min_x);
        maxX = std::max(maxX, b.max_x);
        minY = std::min(minY, b.min_y);
        maxY = std::max(maxY, b.max_y);
    }
    if (minX != ___rect.min_x || minY != ___rect.min_y || maxX != ___rect.max_x ||
        maxY != ___rect.max_y) {
        // The parent reads this cached box, which was derived from the old ___rect; an unchanged
        // result lets it stay.
        ___local_rect = nullptr;
        ___rect.setMinMax(minX, maxX, minY, maxY);
    }
    return ___rect;
}

Ref<Rectangle> Clip::get_global_rect() {
    updatePass();
    if (!___global_rect) {
        Ref<Rectangle> box = make<Rectangle>();
        // Copied because multiply() works in place and would otherwise turn the cached local
        // bounds into global ones.
        box->copy(get_rect());
        if (!___global_transform.unchanged) box->multiply(___global_transform);
        ___global_rect = box;
    }
    return ___global_rect;
}

Ref<Rectangle> Clip::get_global_mask_rect() {
    if (!isMask()) return nullptr;
    updatePass();
    if (!___global_mask_rect) {
        Ref<Rectangle> box = make<Rectangle>();
        box->copy(*mask_rect);
        if (!___global_transform.unchanged) box->multiply(___global_transform);
        ___global_mask_rect = box;
    }
    return ___global_mask_rect;
}

Point& Clip::localToGlobal(Point& p) {
    p.multiplyMatrix2D(get_globalTransform());
    return p;
}

Point& Clip::globalToLocal(Point& p) {
    const Matrix2D& g = get_globalTransform();
    // A matrix flattened by a zero scale has no inverse; the point then comes back unchanged,
    // still in global coordinates.
    if (g.determinant() == 0) return p;
    p.multiplyMatrix2D(g.invert());
    return p;
}

double Clip::get_width() {
    // Measured along the node's own axis: rotation is ignored, and a negative scaleX gives a
    // negative width.
    return get_rect().width * scaleX;
}

double Clip::get_height() {
    return get_rect().height * scaleY;
}

double Clip::set_width(double v) {
    const double w = get_rect().width;
    // Solves get_width() for the scale: bounds 50 wide and v 100 give scaleX 2. Empty bounds can't
    // be stretched, so the scale falls back to 1.
    set_scaleX(w == 0 ? 1 : v / w);
    return v;
}

double Clip::set_height(double v) {
    const double h = get_rect().height;
    set_scaleY(h == 0 ? 1 : v / h);
    return v;
}

bool Clip::hitTestPoint(double px, double py) {
    // The point is in this node's local coordinates; no matrix is applied to it.
    return get_rect().collisionPoint(px, py);
}

bool Clip::hitTestObject(Clip& other) {
    Ref<Rectangle> mine = get_global_rect();
    return mine->collisionRectangle(*other.get_global_rect());
}

// ---- Masks ---------------------------------------------------------------

void Clip::setMaskRect(double mx, double my, double w, double h) {
    set_mask({Point(mx, my), Point(mx + w, my), Point(mx + w, my + h), Point(mx, my + h)});
}

void Clip::set_mask(const std::vector<Point>& points) {
    mask = points;
    if (!isMask()) return;
    if (!mask_rect)
        mask_rect = make<Rectangle>();
    else
        add_update();
    ___local_rect = nullptr;
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    mask_rect->setMinMax(minX, maxX, minY, maxY);
    recalc_transform(UPDATE_RECT, UPDATE_RECT);
    // The display object receives the enclosing box, not the points, so a triangle (0,0), (4,0),
    // (0,3) arrives as the box 0 to 4 by 0 to 3.
    writeDisplay([&](IDisplayObject& c) { c.setMask(*mask_rect); });
}

void Clip::clearMask() {
    if (!mask) return;
    mask_rect = nullptr;
    ___global_mask_rect = nullptr;
    mask.reset();
    recalc_transform(UPDATE_RECT, UPDATE_RECT);
    writeDisplay([&](IDisplayObject& c) { c.clearMask(); });
}

// ---- Setting matrices ----------------------------------------------------

const Matrix2D& Clip::set_globalTransform(const Matrix2D& m) {
    ___global_transform.copy(m);
    Matrix2D l;
    if (parent) {
        // Global is parent times local, so local is the parent's inverse times m, in that order.
        Matrix2D inv = parent->get_globalTransform().invert();
        l.multiplyMatrixes(inv, m);
    } else {
        l.copy(m);
    }
    return set_transform(l);
}

const Matrix2D& Clip::set_transform(const Matrix2D& l) {
    recalc_transform(UPDATE_ALL, UPDATE_RECT);
    set_x(l.dx);
    set_y(l.dy);
    const double s = -MathUtils::getSign(MathUtils::getAngle(l.m11, l.m21, l.m12, l.m22));
    if (s == -1)
        set_rotation(MathUtils::getAngle(1, 0, l.m21, l.m11) - 90);
    else
        set_rotation(MathUtils::getAngle(1, 0, l.m11, l.m21));
    set_scaleX(s * MathUtils::getLengthVec(l.m11, l.m21));
    // A length has no sign, so a mirrored matrix can show its flip only through scaleX.
    set_scaleY(MathUtils::getLengthVec(l.m12, l.m22));
    // Rebuilds at once so the returned matrix matches the new fields without waiting for a pass.
    // It holds only position, rotation and scale, so any skew in l is lost.
    buildLocal();
    return transform;
}

}  // namespace core::display
