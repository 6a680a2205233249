/*
 * Stores an object's place, look and mask, and tracks what has to be drawn again. A setter writes
 * its journal line, drops a value that is not finite or changes nothing, then stores it and calls
 * changed(). That marks the object SELF and its ancestors BELOW, so a change deep in the tree can
 * be found from the top.
 */
#include "platform/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/types/Numbers.h"
#include "platform/DisplayContainer.h"

namespace platform {

using core::types::Numbers;

// With 8-byte pointers the object must take exactly 192 bytes. Alignment rounds the size up to a
// multiple of 64, so one field too many makes it 256 and stops the build.
static_assert(sizeof(void*) != 8 || sizeof(DisplayObject) == 3 * 64,
              "what a frame reads of an object takes three cache lines");

DisplayObject::DisplayObject(Kind kind, int id, core::types::Ref<DisplayJournal> journal) : kind_(kind), id_(id) {
    if (journal) {
        extra().journal = std::move(journal);
        // Set only together with the journal, which is why note() can use extra_ without a null
        // check.
        recording_ = true;
    }
}

DisplayObject::~DisplayObject() = default;

DisplayObject::Extra& DisplayObject::extra() {
    if (!extra_) extra_ = std::make_unique<Extra>();
    return *extra_;
}

const core::types::Rectangle& DisplayObject::mask() const {
    // One shared empty rectangle lets this return a reference without making an Extra for an
    // object that has no mask.
    static const core::types::Rectangle none;
    return extra_ ? extra_->mask : none;
}

const std::string& DisplayObject::blendModeName() const {
    // The names of all modes, made once: an object keeps only its mode.
    static const auto names = [] {
        std::vector<std::string> v;
        // The loop relies on Hardlight being the last mode and on the values running from 0
        // without gaps, since the mode is the index into the list.
        for (int m = 0; m <= int(BlendMode::Hardlight); ++m) v.emplace_back(platform::blendModeName(BlendMode(m)));
        return v;
    }();
    return names[size_t(blend_)];
}

void DisplayObject::note(const std::string& line) const {
    if (recording_) extra_->journal->add(label() + " " + line);
}

void DisplayObject::changed() {
    render_.dirty |= RenderState::SELF;
    changedBelow();
}

void DisplayObject::changedBelow() {
    // Every marked object has all its ancestors marked, so the walk stops
    // at the first ancestor that already was.
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        // Read before BELOW is set; otherwise the walk would always stop at the first parent.
        bool was = p->render_.dirty != 0;
        p->render_.dirty |= RenderState::BELOW;
        // Code that clears marks must not leave a marked object under an unmarked ancestor, or
        // later changes below it would stop here and never reach the top.
        if (was) break;
    }
}

void DisplayObject::setNumber(double& field, double v, const char* name) {
    if (recording()) note(std::string(name) + " " + Numbers::toText(v));
    if (!std::isfinite(v) || field == v) return;
    field = v;
    changed();
}

void DisplayObject::setX(double v) { setNumber(x_, v, "x"); }
void DisplayObject::setY(double v) { setNumber(y_, v, "y"); }
void DisplayObject::setScaleX(double v) { setNumber(scale_x_, v, "scaleX"); }
void DisplayObject::setScaleY(double v) { setNumber(scale_y_, v, "scaleY"); }
void DisplayObject::setRotation(double degrees) { setNumber(rotation_, degrees, "rotation"); }
void DisplayObject::setAlpha(double v) { setNumber(alpha_, v, "alpha"); }

void DisplayObject::setVisible(bool v) {
    note(v ? "visible true" : "visible false");
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

void DisplayObject::setBlendMode(const std::string& name) {
    note("blend " + name);
    BlendMode mode = blendModeFromName(name);
    if (mode == blend_) return;
    blend_ = mode;
    changed();
}

void DisplayObject::setMask(const core::types::Rectangle& box) {
    if (recording())
        note("mask " + Numbers::toText(box.x) + " " + Numbers::toText(box.y) + " " + Numbers::toText(box.width) +
             " " + Numbers::toText(box.height));
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) || !std::isfinite(box.height))
        return;
    // Sorting the edges turns a negative extent round: x 10 with width -4 is stored as x 6, width
    // 4, and setting either form after the other changes nothing.
    double x0 = std::min(box.x, box.x + box.width), x1 = std::max(box.x, box.x + box.width);
    double y0 = std::min(box.y, box.y + box.height), y1 = std::max(box.y, box.y + box.height);
    core::types::Rectangle& mask = extra().mask;
    // The flag is tested too, because a first mask of all zeros equals the blank rectangle yet
    // still counts as a mask.
    if (has_mask_ && mask.x == x0 && mask.y == y0 && mask.width == x1 - x0 && mask.height == y1 - y0) return;
    has_mask_ = true;
    mask.setRectangle(x0, y0, x1 - x0, y1 - y0);
    changed();
}

void DisplayObject::clearMask() {
    note("unmask");
    if (!has_mask_) return;
    has_mask_ = false;
    // Zeroed so that mask() reports an empty rectangle; the Extra stays for the journal or a later
    // mask.
    extra().mask.setRectangle(0, 0, 0, 0);
    changed();
}

}  // namespace platform
