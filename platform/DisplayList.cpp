/*
 * Creates the objects of the tree, handing each the next number and the shared journal, and
 * computes how the design space fits a window. The constructor gives number 1 to the stage without
 * a "new" line, so created objects count from 2.
 */
#include "platform/DisplayList.h"

#include <algorithm>

namespace platform {

using core::types::make;
using core::types::Ref;

DisplayList::DisplayList(Ref<DisplayJournal> journal) : journal_(std::move(journal)) {
    stage_ = make<DisplayContainer>(nextId(), journal_);
}

DisplayList::~DisplayList() = default;

int DisplayList::nextId() { return next_id_++; }

Ref<DisplayContainer> DisplayList::createContainer() {
    Ref<DisplayContainer> c = make<DisplayContainer>(nextId(), journal_);
    if (journal_) journal_->add("new container " + c->label());
    return c;
}

Ref<DisplayBitmap> DisplayList::createBitmap(const Ref<BitmapData>& data, bool smoothing) {
    Ref<DisplayBitmap> b = make<DisplayBitmap>(nextId(), journal_);
    // Written before the setters below, so the journal introduces the object before it shows calls
    // on it.
    if (journal_) journal_->add("new bitmap " + b->label());
    if (data) b->setBitmapData(data);
    if (!smoothing) b->setSmoothing(false);
    return b;
}

Ref<DisplayText> DisplayList::createTextField() {
    Ref<DisplayText> t = make<DisplayText>(nextId(), journal_);
    if (journal_) journal_->add("new text " + t->label());
    return t;
}

DisplayList::Fit DisplayList::fitDesign(int windowWidth, int windowHeight, int designWidth, int designHeight,
                                        bool stretch) {
    Fit f;
    // A size of zero or less keeps the identity fit, which also avoids dividing by zero.
    if (designWidth <= 0 || designHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return f;
    double sx = double(windowWidth) / designWidth, sy = double(windowHeight) / designHeight;
    if (stretch) {
        f.scaleX = sx;
        f.scaleY = sy;
        return f;
    }
    // The smaller scale keeps the whole design in view. A 500x800 design in a 1000x800 window has
    // scales 2 and 1, so it is drawn at 1 with x = 250 and y = 0.
    double m = std::min(sx, sy);
    f.scaleX = f.scaleY = m;
    f.x = (windowWidth - designWidth * m) / 2;
    f.y = (windowHeight - designHeight * m) / 2;
    return f;
}

}  // namespace platform
