/*
 * Maintains one node's container on the native display list in two layers: a sprite holding the
 * children's containers, made with the first child, and above it at most one drawable, a bitmap or
 * a text field. `children_` repeats the order inside that sprite, so one index serves both, and
 * adding, removing or moving a child must change the two together. `parent_` is a plain back
 * pointer, kept in step by the same calls.
 */
#include "core/display/NativeDisplayObject.h"

#include <algorithm>

#include "core/display/clip/Graphics.h"
#include "core/utils/Trace.h"
#include "platform/DisplayList.h"
#include "platform/TextFormat.h"

namespace core::display {

using clip::Graphics;
using core::types::make;
using core::types::ref_cast;
using core::types::Ref;
using platform::DisplayList;
using platform::TextFormat;

NativeDisplayObject::NativeDisplayObject(Ref<platform::DisplayContainer> container)
    : container_(std::move(container)) {}

PlacementWriter NativeDisplayObject::placementWriter() {
    // The writer targets the platform container directly, so it is valid only while that container
    // is held.
    return PlacementWriter::to(*container_);
}

// Made with the first child: a leaf draws no empty sprite every frame.
platform::DisplayContainer* NativeDisplayObject::makeChilds() {
    if (!childs_) {
        DisplayList* list = DisplayList::current();
        if (!list) return nullptr;
        childs_ = list->createContainer();
        // Index 0 puts the sprite beneath a drawable that was shown before the first child came.
        container_->addChildAt(childs_, 0);
    }
    return childs_.get();
}

NativeDisplayObject::~NativeDisplayObject() {
    // Children may outlive this object through other references, and their plain `parent_` pointer
    // would then dangle.
    for (const auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

int NativeDisplayObject::indexOf(const IDisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void NativeDisplayObject::addChild(const Ref<IDisplayObject>& child) {
    auto c = ref_cast<NativeDisplayObject>(child);
    if (!c || c.get() == this) return;
    // This also applies when the parent is this object, so adding a present child again moves it
    // to the top: A, B, C becomes B, C, A.
    if (c->parent_) c->parent_->removeChild(child);
    platform::DisplayContainer* childs = makeChilds();
    if (!childs) return;
    childs->addChild(c->container_);
    // The bookkeeping follows only once the platform has accepted the child. After a refusal the
    // child has no parent, since it has already left the old one.
    if (c->container_->parent() != childs) return;  // refused: it holds this one
    children_.push_back(c);
    c->parent_ = this;
}

void NativeDisplayObject::removeChild(const Ref<IDisplayObject>& child) {
    const int i = indexOf(child.get());
    if (i < 0) return;
    // Held before the erase, which may drop the last other reference. `childs_` exists whenever a
    // child is listed.
    Ref<NativeDisplayObject> c = children_[i];
    children_.erase(children_.begin() + i);
    c->parent_ = nullptr;
    childs_->removeChild(c->container_);
}

void NativeDisplayObject::setChildIndex(const Ref<IDisplayObject>& child, int index) {
    const int i = indexOf(child.get());
    if (i < 0) return;
    Ref<NativeDisplayObject> c = children_[i];
    children_.erase(children_.begin() + i);
    // The bound is taken after the erase, so it is the last valid place: moving A in A, B, C to 5
    // clamps to 2 and gives B, C, A.
    const int to = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + to, c);
    childs_->setChildIndex(c->container_, to);
}

IDisplayObject* NativeDisplayObject::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index].get();
}

// The drawable stands just above the children sprite.
void NativeDisplayObject::show(const Ref<platform::DisplayObject>& drawable) {
    removeDrawable();
    // The index is computed after the old drawable is gone: 1 when the children sprite stands at
    // 0, and 0 when there is no sprite.
    container_->addChildAt(drawable, childs_ ? container_->getChildIndex(childs_.get()) + 1 : 0);
}

void NativeDisplayObject::addImage(const Graphics& g) {
    DisplayList* list = DisplayList::current();
    if (!list) return;
    Ref<platform::BitmapData> data = g.image ? g.image->get_image() : nullptr;
    if (!data) {
        TRACE("image ", g.index, " has no bitmap to show");
        // The earlier drawable goes too, so the node does not keep showing an outdated picture.
        removeDrawable();
        return;
    }
    Ref<platform::DisplayBitmap> b = list->createBitmap(data, true);
    // A region that is not the whole bitmap is shown without a copy.
    const clip::ClipCache& r = *g.image;
    // `g.image` is set here, since `data` came from it. A 32 by 32 region at x 64 of a larger
    // bitmap gets a source rectangle; one covering the whole bitmap needs none.
    if (r.x != 0 || r.y != 0 || r.width != data->width() || r.height != data->height())
        b->setSourceRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                         static_cast<int>(r.height));
    show(b);
    // Recorded after `show`, because `show` calls `removeDrawable`, which clears both drawable
    // fields.
    bitmap_ = b;
}

Ref<IDisplayText> NativeDisplayObject::addTextField(const Graphics& g) {
    DisplayList* list = DisplayList::current();
    if (!list) return nullptr;
    Ref<platform::DisplayText> t = list->createTextField();
    TextFormat f;
    f.font = g.font;
    f.size = g.size;
    f.color = TextFormat::colorFromText(g.color);
    f.align = TextFormat::alignFromName(g.align);
    t->setFormat(f);
    t->setMultiline(g.multiline);
    // Only an input field is selectable; no field is editable, and as no
    // one types into one, `max_chars` (a limit on typing) changes nothing.
    t->setSelectable(g.type == Graphics::TYPE_INPUT_TEXT);
    t->setWidth(g.width);
    t->setHeight(g.height);
    t->setText(g.text);
    show(t);
    text_field_ = t;
    // The wrapper is given the field just shown, so text set through it reaches the display
    // without building a new field.
    return make<NativeDisplayText>(t);
}

void NativeDisplayObject::removeDrawable() {
    if (bitmap_) container_->removeChild(bitmap_);
    if (text_field_) container_->removeChild(text_field_);
    bitmap_ = nullptr;
    text_field_ = nullptr;
}

}  // namespace core::display
