#pragma once
// A node's text field on the native display list: the node changes its
// text and reads the laid-out size, which the platform's text service
// measures, the same service the GPU layer uses.

#include "core/display/IDisplayText.h"
#include "platform/DisplayText.h"

namespace core::display {

class NativeDisplayText : public IDisplayText {
public:
    explicit NativeDisplayText(core::types::Ref<platform::DisplayText> field) : field_(std::move(field)) {}

    void setText(const std::string& text) override { field_->setText(text); }
    double textWidth() override { return field_->textWidth(); }
    double textHeight() override { return field_->textHeight(); }

    const core::types::Ref<platform::DisplayText>& field() const { return field_; }

private:
    core::types::Ref<platform::DisplayText> field_;
};

}  // namespace core::display
