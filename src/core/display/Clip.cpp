#include "core/display/Clip.h"

#include <cmath>

#include "core/display/IDisplayBackend.h"
#include "core/display/clip/ClipFrame.h"
#include "core/display/clip/Graphics.h"
#include "core/display/clip/clip_frame/FrameItemClip.h"
#include "core/events/MouseEvent.h"

// Construction, properties, listener routing and the drawable; the tree,
// the timeline and the bounds have their own sources (ClipTree.cpp,
// ClipTimeline.cpp, ClipBounds.cpp).

namespace core::display {

using core::events::Event;
using core::events::EventDispatcher;
using core::events::Listener;
using core::events::MouseEvent;
using core::display::clip::Graphics;
using core::types::make;
using core::types::Matrix2D;
using core::types::Ref;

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
            n->target_ = nullptr;
            n->attach_ = Attach::Out;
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
    // Fully dirty, with the matrices of a new node: the size setters' pass
    // above may have built them from half-written values.
    ___params_recalc = UPDATE_ALL;
    const Matrix2D identity;
    transform.copy(identity);
    ___global_transform.copy(identity);
    set_currentFrame(0);
}

// ---- Helpers -------------------------------------------------------------

IDisplayObject* Clip::getContainer() {
    IDisplayBackend* b = IDisplayBackend::current();
    if (display_object_ && b && b != container_backend_) remirror();
    if (!display_object_ && b) {
        display_object_ = b->createContainer();
        container_backend_ = b;
        writer_ = display_object_ ? display_object_->placementWriter() : PlacementWriter();
    }
    return display_object_.get();
}

void Clip::remirror() {
    Ref<Clip> self(this);
    display_object_ = nullptr;
    container_backend_ = nullptr;
    writer_ = PlacementWriter();
    display_text_ = nullptr;
    has_drawable_ = false;
    if (abstractClass) return;
    IDisplayObject* c = getContainer();
    if (!c) return;
    // In the order of the constructor's first writes.
    c->setVisible(visible);
    c->setAlpha(alpha);
    c->setScaleX(scaleX);
    c->setScaleY(scaleY);
    c->setX(x);
    c->setY(y);
    c->setRotation(rotation);
    if (blendMode != BLEND_MODE_NORMAL) c->setBlendMode(blendMode);
    if (isMask()) c->setMask(*mask_rect);
    if (graphics) set_graphics(graphics);
    const std::vector<Ref<Clip>> list = children;
    for (const Ref<Clip>& child : list) {
        child->remirror();
        // A headless child still gets an empty container, as `addChild` gives it.
        if (child->getContainer()) display_object_->addChild(child->display_object_);
    }
}

void Clip::fire(const char* type) {
    eventDispatcher->invoke(make<Event>(type), EventDispatcher::INVOKE_TYPE_ONLY);
}

bool Clip::isAncestorOf(const Clip* node) const {
    for (const Clip* p = node; p; p = p->parent)
        if (p == this) return true;
    return false;
}

// ---- Properties ----------------------------------------------------------

void Clip::writePlacement(PlacementWriter::Property property, double v) {
    if (abstractClass) return;
    // The container in force needs no look-up: the writer exists exactly
    // while the container does, and the back end is the one that made it.
    if (!writer_.write || container_backend_ != IDisplayBackend::current()) {
        if (!getContainer()) return;
    }
    writer_(property, v);
}

double Clip::setPlacement(double& field, double v, PlacementWriter::Property property) {
    if (v != field) {
        field = v;
        ___local_rect = nullptr;
        // Tested here so that a node already marked costs no call.
        if (!markedWith(UPDATE_ALL)) recalc_transform(UPDATE_ALL, UPDATE_RECT);
        writePlacement(property, v);
    }
    return v;
}

double Clip::set_x(double v) {
    return setPlacement(x, v, PlacementWriter::X);
}

double Clip::set_y(double v) {
    return setPlacement(y, v, PlacementWriter::Y);
}

double Clip::set_scaleX(double v) {
    return setPlacement(scaleX, v, PlacementWriter::ScaleX);
}

double Clip::set_scaleY(double v) {
    return setPlacement(scaleY, v, PlacementWriter::ScaleY);
}

double Clip::set_rotation(double v) {
    if (v < -360) {
        v = v + 360 * std::floor(-v / 360);
        v = 360 + v;
    } else if (v > 360) {
        v = v - 360 * std::floor(v / 360);
        v = v - 360;
    }
    return setPlacement(rotation, v, PlacementWriter::Rotation);
}

double Clip::set_alpha(double v) {
    if (v < 0)
        v = 0;
    else if (v > 1)
        v = 1;
    if (v != alpha) {
        alpha = v;
        add_update();
        writePlacement(PlacementWriter::Alpha, v);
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
        writePlacement(PlacementWriter::Visible, v ? 1 : 0);
    }
    return v;
}

const std::string& Clip::set_blendMode(const std::string& mode) {
    if (mode != blendMode) {
        blendMode = mode;
        writeDisplay([&](IDisplayObject& c) { c.setBlendMode(blendMode); });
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

// ---- Listeners -----------------------------------------------------------

EventDispatcher& Clip::dispatcherFor(std::string_view type) const {
    if (type == Event::UPDATE || type == Event::ANIMATION || type == Event::TRANSLATION)
        return *Event::event_dispatcher();
    if (type == MouseEvent::SCROLLING_X || type == MouseEvent::SCROLLING_Y)
        return *MouseEvent::event_dispatcher();
    return *eventDispatcher;
}

void Clip::addEventListener(std::string_view type, const Listener& listener) {
    dispatcherFor(type).addEventListener(type, listener);
}

void Clip::removeEventListener(std::string_view type, const Listener& listener) {
    dispatcherFor(type).removeEventListener(type, listener);
}

void Clip::clearEvent(std::string_view type) {
    eventDispatcher->clearEvent(type);
}

// ---- Drawable ------------------------------------------------------------

void Clip::set_graphics(const Ref<Graphics>& g) {
    if (g != graphics) recalc_transform(UPDATE_RECT, UPDATE_RECT);
    const bool had = has_drawable_;
    graphics = g;
    if (abstractClass) return;
    // A container shows one drawable: a new one replaces what an earlier
    // call made, and a drawable showing nothing takes it away, so the
    // picture always matches `graphics`.
    const int type = g ? g->type : Graphics::TYPE_NONE;
    if (type == Graphics::TYPE_NONE && !had) return;
    IDisplayObject* c = getContainer();
    if (!c) return;
    display_text_ = nullptr;
    has_drawable_ = true;
    switch (type) {
    case Graphics::TYPE_IMAGE:
        c->addImage(*g);
        break;
    case Graphics::TYPE_DYNAMIC_TEXT:
    case Graphics::TYPE_INPUT_TEXT:
        display_text_ = c->addTextField(*g);
        break;
    default:
        c->removeDrawable();
        has_drawable_ = false;
        break;
    }
}

}  // namespace core::display
