#pragma once
// A node's objects on the native display list (platform/DisplayList.h):
// the container, which carries the node's position, scales, rotation,
// alpha, visibility, blend mode and mask, and inside it, bottom to top, the
// children sprite holding the children's containers in child order (made
// with the first child), then the node's own bitmap or text field. The mask
// is the container's own rectangular clip, so it cuts the children and the
// drawable alike.
//
// Each call goes straight to the display list object; the list draws by
// itself when the window is presented.

#include <vector>

#include "core/display/IDisplayObject.h"
#include "core/display/NativeDisplayText.h"
#include "platform/DisplayBitmap.h"
#include "platform/DisplayContainer.h"

namespace core::display {

class NativeDisplayObject : public IDisplayObject {
public:
    // The objects come from the display list in force.
    explicit NativeDisplayObject(core::types::Ref<platform::DisplayContainer> container);
    ~NativeDisplayObject() override;

    void setX(double v) override { container_->setX(v); }
    void setY(double v) override { container_->setY(v); }
    void setScaleX(double v) override { container_->setScaleX(v); }
    void setScaleY(double v) override { container_->setScaleY(v); }
    void setRotation(double degrees) override { container_->setRotation(degrees); }
    void setAlpha(double v) override { container_->setAlpha(v); }
    void setVisible(bool v) override { container_->setVisible(v); }
    void setBlendMode(const std::string& mode) override { container_->setBlendMode(mode); }
    void setMask(const core::types::Rectangle& box) override { container_->setMask(box); }
    void clearMask() override { container_->clearMask(); }
    // Straight to the container of the display list.
    PlacementWriter placementWriter() override;

    void addChild(const core::types::Ref<IDisplayObject>& child) override;
    void removeChild(const core::types::Ref<IDisplayObject>& child) override;
    void setChildIndex(const core::types::Ref<IDisplayObject>& child, int index) override;
    IDisplayObject* getChildAt(int index) const override;

    void addImage(const clip::Graphics& image) override;
    core::types::Ref<IDisplayText> addTextField(const clip::Graphics& text) override;
    void removeDrawable() override;

    // The node's container and its children sprite (null until the first
    // child).
    const core::types::Ref<platform::DisplayContainer>& container() const { return container_; }
    const core::types::Ref<platform::DisplayContainer>& childs() const { return childs_; }
    // The own bitmap or text field, or null.
    const core::types::Ref<platform::DisplayBitmap>& bitmap() const { return bitmap_; }
    const core::types::Ref<platform::DisplayText>& textField() const { return text_field_; }

private:
    int indexOf(const IDisplayObject* child) const;
    platform::DisplayContainer* makeChilds();
    void show(const core::types::Ref<platform::DisplayObject>& drawable);

    core::types::Ref<platform::DisplayContainer> container_;
    core::types::Ref<platform::DisplayContainer> childs_;
    core::types::Ref<platform::DisplayBitmap> bitmap_;
    core::types::Ref<platform::DisplayText> text_field_;
    // The children's objects, in the order of `childs_`.
    std::vector<core::types::Ref<NativeDisplayObject>> children_;
    NativeDisplayObject* parent_ = nullptr;
};

}  // namespace core::display
