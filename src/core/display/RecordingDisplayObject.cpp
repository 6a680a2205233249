/*
 * Stores what a node writes and turns the call into a journal line headed by the container's
 * label. Setters don't compare with the old value, so writing the same value twice gives two
 * lines. The tree is kept on two sides that must change together: a parent owns its children
 * through references, and a child points back with a plain pointer.
 */
#include "core/display/RecordingDisplayObject.h"

#include "core/display/clip/Graphics.h"
#include "core/types/Numbers.h"

namespace core::display {

using core::types::Numbers;
using core::types::Rectangle;
using core::types::Ref;

namespace {
std::string num(double v) {
    return Numbers::toText(v);
}
}  // namespace

RecordingDisplayObject::~RecordingDisplayObject() {
    // A child can outlive this container through other references, so its plain back pointer is
    // cleared here. The test leaves a child alone when it points to another parent.
    for (const auto& c : children)
        if (c->parent == this) c->parent = nullptr;
}

void RecordingDisplayObject::note(const std::string& line) {
    // Without a journal the container still keeps its state but writes nothing.
    if (journal_) journal_->push_back(label() + " " + line);
}

void RecordingDisplayObject::record(std::optional<double>& field, const char* what, double v) {
    field = v;
    note(std::string(what) + " " + num(v));
}

void RecordingDisplayObject::setX(double v) {
    record(x, "x", v);
}

void RecordingDisplayObject::setY(double v) {
    record(y, "y", v);
}

void RecordingDisplayObject::setScaleX(double v) {
    record(scaleX, "scaleX", v);
}

void RecordingDisplayObject::setScaleY(double v) {
    record(scaleY, "scaleY", v);
}

void RecordingDisplayObject::setRotation(double degrees) {
    record(rotation, "rotation", degrees);
}

void RecordingDisplayObject::setAlpha(double v) {
    record(alpha, "alpha", v);
}

void RecordingDisplayObject::setVisible(bool v) {
    visible = v;
    note(std::string("visible ") + (v ? "true" : "false"));
}

void RecordingDisplayObject::setBlendMode(const std::string& mode) {
    blendMode = mode;
    note("blendMode " + mode);
}

void RecordingDisplayObject::setMask(const Rectangle& box) {
    mask = box;
    note("mask " + num(box.x) + " " + num(box.y) + " " + num(box.width) + " " + num(box.height));
}

void RecordingDisplayObject::clearMask() {
    mask.reset();
    note("mask none");
}

int RecordingDisplayObject::indexOf(const IDisplayObject* child) const {
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<int>(i);
    return -1;
}

void RecordingDisplayObject::addChild(const Ref<IDisplayObject>& child) {
    auto c = core::types::ref_cast<RecordingDisplayObject>(child);
    // A child whose cast gives null is ignored, and so is adding the container to itself; neither
    // leaves a line.
    if (!c || c.get() == this) return;
    // Detaching first keeps a child in one list at a time and puts a remove line before the add
    // line. A child that is already here ends up on top this way.
    if (c->parent) c->parent->removeChild(child);
    children.push_back(c);
    c->parent = this;
    note("add " + c->label());
}

void RecordingDisplayObject::removeChild(const Ref<IDisplayObject>& child) {
    int i = indexOf(child.get());
    if (i < 0) return;
    // This reference keeps the child alive past the erase, for the lines below that still use it.
    auto c = children[i];
    children.erase(children.begin() + i);
    c->parent = nullptr;
    note("remove " + c->label());
}

void RecordingDisplayObject::setChildIndex(const Ref<IDisplayObject>& child, int index) {
    int i = indexOf(child.get());
    if (i < 0) return;
    auto c = children[i];
    children.erase(children.begin() + i);
    int n = static_cast<int>(children.size());
    // The count is taken after the erase, so n itself is a valid place, the top. With three
    // children, index 5 meets n = 2 and becomes 2; index -1 becomes 0. The journal shows the
    // clamped place, not the one asked for.
    int to = index < 0 ? 0 : index > n ? n : index;
    children.insert(children.begin() + to, c);
    note("move " + c->label() + " " + std::to_string(to));
}

IDisplayObject* RecordingDisplayObject::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index].get();
}

void RecordingDisplayObject::addImage(const clip::Graphics& g) {
    // The text field is dropped without a line of its own; the image line alone tells of the
    // change.
    text = nullptr;
    image = Image{g.index, g.get_width(), g.get_height()};
    note("image " + std::to_string(g.index) + " " + num(image->width) + "x" + num(image->height));
}

Ref<IDisplayText> RecordingDisplayObject::addTextField(const clip::Graphics& g) {
    image.reset();
    // The field gets this container's label and journal, so its later text changes are logged
    // under the same id.
    text = core::types::make<RecordingDisplayText>(label(), journal_);
    text->text = g.text;
    text->font = g.font;
    text->color = g.color;
    text->align = g.align;
    text->size = g.size;
    text->width = g.width;
    text->height = g.height;
    text->input = g.type == clip::Graphics::TYPE_INPUT_TEXT;
    text->multiline = g.multiline;
    text->max_chars = g.max_chars;
    // The box size, the input and multiline flags and the character limit are kept in the field
    // but left out of the line.
    note("textField " + g.font + " " + std::to_string(g.size) + " " + g.color + " " + g.align + " " + g.text);
    return text;
}

void RecordingDisplayObject::removeDrawable() {
    image.reset();
    text = nullptr;
    note("drawable none");
}

std::string RecordingDisplayObject::childOrder() const {
    std::string s;
    for (const auto& c : children) {
        if (!s.empty()) s += ' ';
        s += c->label();
    }
    return s;
}

}  // namespace core::display
