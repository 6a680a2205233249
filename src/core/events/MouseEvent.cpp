/*
 * Turns window input into events on the node tree. Moves, presses and touches are first mapped to
 * design units and stored as one shared point; the hit tests, the release and the hover then read
 * that point, so it has to be stored before an event is sent. A press sets the origin that later
 * moves are measured from, and the release decides between drag and click before it clears that
 * state. Hover does not follow the input directly: `update` compares the chain under the stored
 * point with the one it kept from before.
 */
#include "core/events/MouseEvent.h"

#include <algorithm>
#include <cmath>

#include "config/Options.h"
#include "core/display/Clip.h"
#include "core/events/InputHost.h"
#include "core/events/EventData.h"
#include "core/types/Function.h"
#include "core/types/Value.h"
#include "platform/Stage.h"
#include "core/utils/Static.h"

namespace core::events {

// The hover chain of the last display frame (defined here, where the node
// is complete).
core::utils::Static<std::vector<core::types::Ref<core::display::Clip>>> MouseEvent::prev_targets;

using config::Options;
using core::display::Clip;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;
using platform::Input;

namespace {

// What `init` listens to (the input's pointer and touch events, the
// window's unload) and `unload` lets go of.
core::utils::Static<std::vector<platform::Subscription>> subscriptions;

void removeListeners() { subscriptions.clear(); }

// Depth-first from `node`, each node before its children: the last node
// that qualifies ends up in `found`.
void visit(Clip& node, double x, double y, const std::vector<std::string>& types, Ref<Clip>& found) {
    // A hidden node ends the walk here, so its whole subtree is out of reach, whatever the
    // children's own state.
    if (!node.get_visible()) return;
    // A mask that misses the point cuts off the children as well; a node without a mask rectangle
    // goes on.
    if (Ref<core::types::Rectangle> m = node.get_global_mask_rect(); m && !m->collisionPoint(x, y)) return;
    // A miss here does not end the walk: a child may reach outside its parent's box, or listen for
    // a type that the parent does not.
    if (node.get_eventDispatcher()->isEvents(types) && node.get_global_rect()->collisionPoint(x, y))
        found = Ref<Clip>(&node);
    const size_t n = node.get_children().size();
    // The size is read again at each step, so the index stays in range if the list shrinks during
    // the walk. Children added meanwhile are not visited beyond the first count.
    for (size_t i = 0; i < n && i < node.get_children().size(); ++i) visit(*node.get_children()[i], x, y, types, found);
}

bool contains(const std::vector<Ref<Clip>>& list, const Ref<Clip>& node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}

}  // namespace

void MouseEvent::init() {
    // Dropping the old subscriptions first lets a second `init` replace them, where each input
    // would otherwise be handled twice.
    removeListeners();
    const InputHost* host = InputHost::current();
    platform::Stage* stage = host ? host->window() : nullptr;
    if (!stage) return;
    // Touch points arrive one by one on every platform of this program:
    // there is no gesture mode to switch off.
    subscriptions.push_back(Input::listen(&on_input));
    subscriptions.push_back(stage->listen(platform::Stage::UNLOAD, [](const Value&) { unload(); }));
}

void MouseEvent::on_input(const platform::InputEvent& e) {
    using Kind = platform::InputEvent::Kind;
    switch (e.kind) {
        case Kind::MouseMove:
            setGlobal(e.x, e.y);
            pointerMove();
            break;
        case Kind::MouseDown:
            setGlobal(e.x, e.y);
            pointerDown();
            break;
        case Kind::MouseUp: on_mouse_up(); break;
        case Kind::MouseWheel: on_mouse_wheel(e.delta); break;
        case Kind::TouchBegin: on_touch_start(Input::touchOf(e)); break;
        case Kind::TouchMove: on_touch_move(Input::touchOf(e)); break;
        case Kind::TouchEnd: on_touch_end(Input::touchOf(e)); break;
        default: break;
    }
}

void MouseEvent::unload() { removeListeners(); }

// ---- Coordinates -----------------------------------------------------------

void MouseEvent::setGlobal(double px, double py) {
    const InputHost* host = InputHost::current();
    platform::Stage* stage = host ? host->window() : nullptr;
    if (!stage) return;
    const double w = stage->stageWidth(), h = stage->stageHeight();
    const core::types::Point pos = host->rootPosition();
    const core::types::Point scale = host->rootScale();
    // A window without area (minimised), or one not measured yet, maps no
    // point: the last position stands.
    if (w <= 0 || h <= 0 || scale.x == 0 || scale.y == 0) return;
    // With a design width of 640, a window 1280 pixels wide, an offset of 320 and a scale of 0.5,
    // pixel 640 gives (640 - 320) * 0.5 / 0.5 = 320, the middle of the design.
    const double gx = (px - pos.x) * (Options::WINDOW_WIDTH / w) / scale.x;
    const double gy = (py - pos.y) * (Options::WINDOW_HEIGHT / h) / scale.y;
    // Both values are tested before either is stored, so the point is never half updated.
    if (!std::isfinite(gx) || !std::isfinite(gy)) return;
    global_x = gx;
    global_y = gy;
}

void MouseEvent::update_coord() {
    if (Input* in = Input::current()) setGlobal(in->mouseX(), in->mouseY());
}

void MouseEvent::update_coord_touch(const Input::Touch& touch) { setGlobal(touch.stageX, touch.stageY); }

// ---- Hit test ----------------------------------------------------------------

Ref<Clip> MouseEvent::get_target(double x, double y, const std::vector<std::string>& types) {
    const InputHost* host = InputHost::current();
    if (!host || host->paused()) return nullptr;
    Ref<Clip> root(host->root());
    Ref<Clip> found;
    if (root) visit(*root, x, y, types, found);
    return found;
}

// The chain holds strong handles. Kept in `prev_targets`, they let a node that has left the tree
// still be told "mouse_out".
std::vector<Ref<Clip>> MouseEvent::get_targets(Clip* node) {
    std::vector<Ref<Clip>> chain;
    for (Clip* n = node; n; n = n->get_parent()) chain.emplace_back(n);
    return chain;
}

// `type` picks the target and has to match the event's own type. With no node listening for it
// under the point, the event is dropped.
void MouseEvent::sendTo(const char* type, const Ref<MouseEvent>& event) {
    Ref<Clip> target = get_target(global_x, global_y, {type});
    if (target) target->get_eventDispatcher()->invoke(event, EventDispatcher::INVOKE_TYPE_DOWN);
}

// ---- Pointer -----------------------------------------------------------------

void MouseEvent::on_mouse_down() {
    update_coord();
    pointerDown();
}

void MouseEvent::pointerDown() {
    update_start = true;
    sendTo(MOUSE_DOWN, make<MouseEvent>(MOUSE_DOWN, global_x, global_y, BUTTON_LEFT));
    is_down = true;
    // Makes this press the origin and clears the drag flags, so the next moves are measured from
    // here.
    reset_scrolling();
}

void MouseEvent::on_mouse_move() {
    update_coord();
    pointerMove();
}

void MouseEvent::pointerMove() {
    update_start = true;
    update_scrolling();
}

void MouseEvent::on_mouse_up() {
    // The position of the last move or press stands.
    update_start = true;
    sendTo(MOUSE_UP, make<MouseEvent>(MOUSE_UP, global_x, global_y, BUTTON_LEFT));
    is_down = false;
    // A fresh hit test, made after the "mouse_up" handlers ran: a node they hid gets no click. The
    // node that took the press is not compared with the one found here.
    if (!is_scrolling_x && !is_scrolling_y) sendTo(CLICK, make<MouseEvent>(CLICK, global_x, global_y, BUTTON_LEFT));
    // Has to follow the click decision, which reads the drag flags; cleared earlier, every drag
    // would end in a click.
    reset_scrolling();
}

void MouseEvent::on_mouse_wheel(double delta) { sendTo(MOUSE_WHELL, make<MouseEvent>(MOUSE_WHELL, 0, delta)); }

void MouseEvent::update_scrolling() {
    if (!is_down) return;
    // Origin minus pointer, so a move to the left or up is positive. Pressed at x = 300 and now at
    // 280, dx is 20, which passes 640 * 0.025 = 16 and is the distance sent.
    const double dx = prev_global_x - global_x;
    const double dy = prev_global_y - global_y;
    // The axis is chosen once and kept until the next reset. A move that passes both limits at
    // once counts as horizontal, because x is tested first.
    if (!is_scrolling_x && !is_scrolling_y) {
        if (std::fabs(dx) > Options::WINDOW_WIDTH * SCROLLING_DALTA)
            is_scrolling_x = true;
        else if (std::fabs(dy) > Options::WINDOW_HEIGHT * SCROLLING_DALTA)
            is_scrolling_y = true;
    }
    // Comes after the choice, so the move that crosses the limit is sent too. Later moves are sent
    // even when the pointer comes back within the limit.
    if (is_scrolling_x)
        event_dispatcher()->invoke(make<EventData>(SCROLLING_X, dx));
    else if (is_scrolling_y)
        event_dispatcher()->invoke(make<EventData>(SCROLLING_Y, dy));
}

void MouseEvent::reset_scrolling() {
    prev_global_x = global_x;
    prev_global_y = global_y;
    is_scrolling_x = false;
    is_scrolling_y = false;
}

// ---- Touch -------------------------------------------------------------------

void MouseEvent::touch(const char* type, const Input::Touch& t) {
    // Writes the same stored point as the mouse, so a wheel turn, release or hover that follows is
    // hit-tested at the touch.
    update_coord_touch(t);
    auto e = make<MouseEvent>(type, global_x, global_y, BUTTON_LEFT);
    e->touchPointID = t.touchPointID;
    e->sizeX = t.sizeX;
    e->sizeY = t.sizeY;
    e->pressure = t.pressure;
    sendTo(type, e);
}

void MouseEvent::on_touch_start(const Input::Touch& t) { touch(TOUCH_BEGIN, t); }
void MouseEvent::on_touch_move(const Input::Touch& t) { touch(TOUCH_MOVE, t); }
void MouseEvent::on_touch_end(const Input::Touch& t) { touch(TOUCH_END, t); }

// ---- Hover -------------------------------------------------------------------

void MouseEvent::update() {
    const InputHost* host = InputHost::current();
    if ((host && host->hoverOff()) || !update_start) return;
    // While paused there is no target and the chain is empty, so the nodes hovered until then hear
    // "mouse_out".
    Ref<Clip> target = get_target(global_x, global_y, {MOUSE_OUT, MOUSE_OVER});
    std::vector<Ref<Clip>> chain = get_targets(target.get());
    if (chain == prev_targets) return;
    // Copies: the handlers may change the tree and hover again.
    const std::vector<Ref<Clip>> prev = prev_targets;
    // If the chain was button, panel, root and is now icon, panel, root, the button hears
    // "mouse_out" and the icon "mouse_over"; panel and root hear nothing.
    for (const auto& n : prev)
        if (!contains(chain, n))
            n->get_eventDispatcher()->invoke(make<MouseEvent>(MOUSE_OUT, global_x, global_y, BUTTON_LEFT),
                                       EventDispatcher::INVOKE_TYPE_ONLY);
    for (const auto& n : chain)
        if (!contains(prev, n))
            n->get_eventDispatcher()->invoke(make<MouseEvent>(MOUSE_OVER, global_x, global_y, BUTTON_LEFT),
                                       EventDispatcher::INVOKE_TYPE_ONLY);
    prev_targets = std::move(chain);
}

// ---- Tests -------------------------------------------------------------------

void MouseEvent::resetStatics() {
    removeListeners();
    event_dispatcher()->clear();
}

}  // namespace core::events
