#include "core/display/Clip.h"

#include <cmath>
#include <unordered_set>

#include "config/Options.h"
#include "core/display/IDisplayBackend.h"
#include "core/display/clip/ClipFrame.h"
#include "core/display/clip/Graphics.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/events/MouseEvent.h"
#include "core/utils/MathUtils.h"
#include "core/utils/Trace.h"

namespace core::display {

using core::events::Event;
using core::events::EventDispatcher;
using core::events::Listener;
using core::events::MouseEvent;
using core::display::clip::ClipFrame;
using core::display::clip::Graphics;
using core::display::clip::clip_frame::FrameItemClip;
using core::types::make;
using core::types::Matrix2D;
using core::types::Point;
using core::types::Rectangle;
using core::types::Ref;
using core::utils::MathUtils;

Clip::Clip() : eventDispatcher(make<EventDispatcher>(this)) {}

Clip::~Clip() {
    for (const auto& c : children)
        if (c->parent == this) c->parent = nullptr;
    // The items of the timeline hold the nodes they made, and those hold
    // their items: the loop ends here.
    if (frames)
        for (const auto& f : *frames)
            for (const auto& item : f->items) item->clip = nullptr;
    // A root that goes while parts of its tree are still held elsewhere:
    // nothing below may keep pointing at it.
    if (root == this) {
        std::vector<Clip*> todo;
        for (const auto& c : children) todo.push_back(c.get());
        while (!todo.empty()) {
            Clip* n = todo.back();
            todo.pop_back();
            if (n->root != this) continue;
            n->root = nullptr;
            n->globalVisible = false;
            for (const auto& c : n->children) todo.push_back(c.get());
        }
    }
    eventDispatcher->detachOwner();
}

// ---- Construction --------------------------------------------------------

void Clip::construct() {
    stop();
    set_visible(true);
    set_alpha(1);
    set_scaleX(1);
    set_scaleY(1);
    set_x(0);
    set_y(0);
    set_width(0);
    set_height(0);
    set_rotation(0);
    ___params_recalc = UPDATE_ALL;
    set_currentFrame(0);
}

// ---- Helpers -------------------------------------------------------------

template <class Fn>
void Clip::___write(Fn&& fn) {
    if (abstractClass) return;
    if (IDisplayObject* c = ___getContainer()) fn(*c);
}

IDisplayObject* Clip::___getContainer() {
    if (!___container) {
        if (IDisplayBackend* b = IDisplayBackend::current()) ___container = b->createContainer();
    }
    return ___container.get();
}

void Clip::___fire(const char* type) {
    eventDispatcher->invoke(make<Event>(type), EventDispatcher::INVOKE_TYPE_ONLY);
}

bool Clip::___isAncestorOf(const Clip* node) const {
    for (const Clip* p = node; p; p = p->parent)
        if (p == this) return true;
    return false;
}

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

void Clip::addChild(const Ref<Clip>& child) {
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

void Clip::setChildIndex(const Ref<Clip>& child, int index) {
    int j = getChildIndex(child.get());
    if (j < 0) return;
    int i = index < 0 ? 0 : index;
    if (i >= static_cast<int>(children.size())) return;
    Ref<Clip> other = children[i];
    children[j] = other;
    children[i] = child;
    child->add_update();
    other->add_update();
    // The back end follows the swap at once, so that what is drawn on top
    // is what the hit test finds: the child's container moves to i (those
    // in between shift by one), then the other's to j, which puts the
    // shifted ones back.
    if (!abstractClass && ___container && i != j) {
        if (child->___container) ___container->setChildIndex(child->___container, i);
        if (other->___container) ___container->setChildIndex(other->___container, j);
    }
}

void Clip::changeChildIndex(const Ref<Clip>& child, int index) {
    int j = getChildIndex(child.get());
    if (j < 0 || index < 0 || index >= static_cast<int>(children.size())) return;
    while (j < index) setChildIndex(child, ++j);
    while (j > index) setChildIndex(child, --j);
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

void Clip::frameShown(uint32_t ticket, const Ref<ClipFrame>& frame) {
    if (isLatestFrameApplication(ticket)) ___prev_frame = frame;
}

void Clip::set_frame_item(const Ref<FrameItemClip>& item) {
    ___frame_item = item;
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

// ---- Properties ----------------------------------------------------------

double Clip::___setPlacement(double& field, double v, void (IDisplayObject::*write)(double)) {
    if (v != field) {
        field = v;
        ___local_rect = nullptr;
        recalc_transform(UPDATE_ALL, UPDATE_RECT);
        ___write([&](IDisplayObject& c) { (c.*write)(v); });
    }
    return v;
}

double Clip::set_x(double v) {
    return ___setPlacement(x, v, &IDisplayObject::setX);
}

double Clip::set_y(double v) {
    return ___setPlacement(y, v, &IDisplayObject::setY);
}

double Clip::set_scaleX(double v) {
    return ___setPlacement(scaleX, v, &IDisplayObject::setScaleX);
}

double Clip::set_scaleY(double v) {
    return ___setPlacement(scaleY, v, &IDisplayObject::setScaleY);
}

double Clip::set_rotation(double v) {
    if (v < -360) {
        v = v + 360 * std::floor(-v / 360);
        v = 360 + v;
    } else if (v > 360) {
        v = v - 360 * std::floor(v / 360);
        v = v - 360;
    }
    return ___setPlacement(rotation, v, &IDisplayObject::setRotation);
}

double Clip::set_alpha(double v) {
    if (v < 0)
        v = 0;
    else if (v > 1)
        v = 1;
    if (v != alpha) {
        alpha = v;
        add_update();
        ___write([&](IDisplayObject& c) { c.setAlpha(v); });
    }
    return v;
}

bool Clip::set_visible(bool v) {
    if (v != visible) {
        Ref<Clip> self(this);
        visible = v;
        calcGlobalVisible();
        if (root) add_render_update();
        recalc_transform(UPDATE_RECT, UPDATE_RECT);
        ___write([&](IDisplayObject& c) { c.setVisible(v); });
    }
    return v;
}

const std::string& Clip::set_blendMode(const std::string& mode) {
    if (mode != blendMode) {
        blendMode = mode;
        ___write([&](IDisplayObject& c) { c.setBlendMode(blendMode); });
    }
    return blendMode;
}

void Clip::set_abstractClass(bool v) {
    // Every child of a headless node is headless already, so a node that is
    // headless has nothing more to spread.
    if (!v || abstractClass) return;
    abstractClass = true;
    for (size_t i = 0; i < children.size(); ++i) children[i]->set_abstractClass(true);
}

// ---- Timeline: building --------------------------------------------------

void Clip::create_frames(int n) {
    if (!frames) frames.emplace();
    while (static_cast<int>(frames->size()) < n + 1) frames->push_back(make<ClipFrame>());
}

void Clip::setFrameLabel(int frame, const std::string& label) {
    create_frames(frame);
    if (frame < 0) {
        TRACE("setFrameLabel: no frame ", frame);
        return;
    }
    (*frames)[frame]->name = label;
}

void Clip::addInFrames(int first, int last, const Ref<FrameItemClip>& item) {
    create_frames(last);
    if (!item) {
        TRACE("addInFrames: no item");
        return;
    }
    for (int i = std::max(first, 0); i <= last; ++i) (*frames)[i]->addItem(item);
}

void Clip::setFrameCallback(int frame, std::function<void()> fn) {
    create_frames(frame);
    if (frame < 0) {
        TRACE("setFrameCallback: no frame ", frame);
        return;
    }
    (*frames)[frame]->callback = std::move(fn);
}

void Clip::setFramesCallback(const std::vector<int>& list, const std::function<void()>& fn) {
    for (int f : list) setFrameCallback(f, fn);
}

// ---- Timeline: playback --------------------------------------------------

int Clip::get_totalFrames() const {
    return frames ? static_cast<int>(frames->size()) : 0;
}

int Clip::set_currentFrame(int frame) {
    const int last = std::max(0, get_totalFrames() - 1);
    const int f = frame < 0 ? 0 : frame > last ? last : frame;
    currentFrame = f;
    if (frames && f < static_cast<int>(frames->size())) {
        // The frame records itself as shown once its children are in place
        // (before its callback), so a callback that jumps elsewhere leaves
        // its own frame recorded, and one that shows this frame again does
        // nothing.
        Ref<ClipFrame> fr = (*frames)[f];
        if (fr && fr != ___prev_frame) {
            Ref<Clip> self(this);
            fr->apply(*this);
        }
    }
    return f;
}

void Clip::gotoAndStop(int frame) {
    stop();
    set_currentFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    set_currentFrame(frame);
    play();
}

int Clip::getFrameIndex(const std::string& label) const {
    if (!frames) return -1;
    for (size_t i = 0; i < frames->size(); ++i)
        if ((*frames)[i]->name == label) return static_cast<int>(i);
    return -1;
}

bool Clip::gotoToLabel(const std::string& label) {
    const int i = getFrameIndex(label);
    if (i < 0) return false;
    stop();
    set_currentFrame(i);
    return true;
}

std::string Clip::get_currentFrameLabel() const {
    if (!frames || currentFrame < 0 || currentFrame >= static_cast<int>(frames->size())) return "";
    return (*frames)[currentFrame]->name;
}

void Clip::play() {
    if (play_state == STATE_PLAY) return;
    play_state = STATE_PLAY;
    if (root) ___joinAnimation();
}

void Clip::playBack() {
    if (play_state == STATE_PLAY_BACK) return;
    play_state = STATE_PLAY_BACK;
    if (root) ___joinAnimation();
}

void Clip::stop() {
    if (play_state == STATE_STOP) return;
    play_state = STATE_STOP;
    if (root) ___leaveAnimation();
}

bool Clip::isPlay() const {
    return play_state == STATE_PLAY && get_totalFrames() > 1;
}

void Clip::nextFrame() {
    set_currentFrame(currentFrame >= get_totalFrames() - 1 ? 0 : currentFrame + 1);
}

void Clip::prevFrame() {
    set_currentFrame(currentFrame <= 0 ? get_totalFrames() - 1 : currentFrame - 1);
}

void Clip::event_play(Event&) {
    if (play_state == STATE_STOP || !root) {
        ___leaveAnimation();
        return;
    }
    Ref<Clip> self(this);
    if (play_state == STATE_PLAY)
        nextFrame();
    else
        prevFrame();
}

double Clip::get_ifps() const {
    return config::Options::IFPS;
}

Listener Clip::___playListener() {
    return Listener::bind(this, &Clip::event_play);
}

void Clip::___joinAnimation() {
    addEventListener(Event::ANIMATION, ___playListener());
}

void Clip::___leaveAnimation() {
    removeEventListener(Event::ANIMATION, ___playListener());
}

// ---- Listeners -----------------------------------------------------------

EventDispatcher& Clip::___dispatcherFor(std::string_view type) const {
    if (type == Event::UPDATE || type == Event::ANIMATION || type == Event::TRANSLATION)
        return *Event::event_dispatcher();
    if (type == MouseEvent::SCROLLING_X || type == MouseEvent::SCROLLING_Y)
        return *MouseEvent::event_dispatcher();
    return *eventDispatcher;
}

void Clip::addEventListener(std::string_view type, const Listener& listener) {
    ___dispatcherFor(type).addEventListener(type, listener);
}

void Clip::removeEventListener(std::string_view type, const Listener& listener) {
    ___dispatcherFor(type).removeEventListener(type, listener);
}

void Clip::clearEvent(std::string_view type) {
    eventDispatcher->clearEvent(type);
}

// ---- Drawable ------------------------------------------------------------

void Clip::set_graphics(const Ref<Graphics>& g) {
    if (g != graphics) recalc_transform(UPDATE_RECT, UPDATE_RECT);
    const bool had = ___has_drawable;
    graphics = g;
    if (abstractClass) return;
    // A container shows one drawable: a new one replaces what an earlier
    // call made, and a drawable showing nothing takes it away, so the
    // picture always matches `graphics`.
    const int type = g ? g->type : Graphics::TYPE_NONE;
    if (type == Graphics::TYPE_NONE && !had) return;
    IDisplayObject* c = ___getContainer();
    if (!c) return;
    ___text_field = nullptr;
    ___has_drawable = true;
    switch (type) {
    case Graphics::TYPE_IMAGE:
        c->addImage(*g);
        break;
    case Graphics::TYPE_DYNAMIC_TEXT:
    case Graphics::TYPE_INPUT_TEXT:
        ___text_field = c->addTextField(*g);
        break;
    default:
        c->removeDrawable();
        ___has_drawable = false;
        break;
    }
}

// ---- Dirty marking and the pass ------------------------------------------

void Clip::recalc_transform(int own, int up) {
    if (___params_recalc & UPDATE_WAS) return;
    ___params_recalc |= UPDATE_WAS;
    for (Clip* p = parent; p; p = p->parent) p->___params_recalc |= up;
    ___markDown(own);
}

void Clip::___markDown(int own) {
    ___params_recalc |= own;
    for (const auto& c : children) c->___markDown(own);
}

void Clip::___pass() {
    if (parent) parent->___pass();
    ___process(parent ? &parent->___global_transform : nullptr);
}

void Clip::___process(const Matrix2D* parentGlobal) {
    if (___params_recalc == 0) return;
    const int bits = ___params_recalc;
    ___params_recalc = 0;
    if (bits & UPDATE_TRANSFORM) {
        ___buildLocal();
        if (parentGlobal)
            ___global_transform.multiplyMatrixes(*parentGlobal, transform);
        else
            ___global_transform.copy(transform);
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->___process(&___global_transform);
    if (bits & UPDATE_RECT) {
        ___recalc_rect = true;
        ___global_rect = nullptr;
        ___global_mask_rect = nullptr;
    }
}

void Clip::___buildLocal() {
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
        m.m11 = c * scaleX;
        m.m12 = s * scaleX;
        m.m21 = -s * scaleY;
        m.m22 = c * scaleY;
    }
    m.text_unchanged();
}

const Matrix2D& Clip::get_globalTransform() {
    ___pass();
    return ___global_transform;
}

// ---- Bounds --------------------------------------------------------------

Rectangle& Clip::get_rect() {
    ___pass();
    if (!___recalc_rect) return ___rect;
    ___recalc_rect = false;

    // The drawable's box, or the origin alone: the origin always lies in
    // the bounds.
    double minX = 0, maxX = graphics ? graphics->get_width() : 0, minY = 0,
           maxY = graphics ? graphics->get_height() : 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Ref<Clip> c = children[i];
        if (!c->visible) continue;
        if (!c->___local_rect) {
            Ref<Rectangle> box = make<Rectangle>();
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
        ___local_rect = nullptr;
        ___rect.setMinMax(minX, maxX, minY, maxY);
    }
    return ___rect;
}

Ref<Rectangle> Clip::get_global_rect() {
    ___pass();
    if (!___global_rect) {
        Ref<Rectangle> box = make<Rectangle>();
        box->copy(get_rect());
        if (!___global_transform.unchanged) box->multiply(___global_transform);
        ___global_rect = box;
    }
    return ___global_rect;
}

Ref<Rectangle> Clip::get_global_mask_rect() {
    if (!isMask()) return nullptr;
    ___pass();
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
    if (g.determinant() == 0) return p;
    p.multiplyMatrix2D(g.invert());
    return p;
}

double Clip::get_width() {
    return get_rect().width * scaleX;
}

double Clip::get_height() {
    return get_rect().height * scaleY;
}

double Clip::set_width(double v) {
    const double w = get_rect().width;
    set_scaleX(w == 0 ? 1 : v / w);
    return v;
}

double Clip::set_height(double v) {
    const double h = get_rect().height;
    set_scaleY(h == 0 ? 1 : v / h);
    return v;
}

bool Clip::hitTestPoint(double px, double py) {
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
    ___write([&](IDisplayObject& c) { c.setMask(*mask_rect); });
}

void Clip::clearMask() {
    if (!mask) return;
    mask_rect = nullptr;
    ___global_mask_rect = nullptr;
    mask.reset();
    recalc_transform(UPDATE_RECT, UPDATE_RECT);
    ___write([&](IDisplayObject& c) { c.clearMask(); });
}

// ---- Setting matrices ----------------------------------------------------

const Matrix2D& Clip::set_globalTransform(const Matrix2D& m) {
    ___global_transform.copy(m);
    Matrix2D l;
    if (parent) {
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
    set_scaleY(MathUtils::getLengthVec(l.m12, l.m22));
    ___buildLocal();
    return transform;
}

}  // namespace core::display
