#pragma once
// A container of the recording back end: keeps the state it was given and
// writes one line per call into the back end's journal, such as "#3 x 10",
// "#1 add #3", "#4 image 12 80x80", "#5 textField Arial 20 16777215 left Go" or
// "#4 drawable none".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/display/IDisplayObject.h"
#include "core/display/RecordingDisplayText.h"

namespace core::display {

class RecordingDisplayObject : public IDisplayObject {
public:
    using Journal = std::vector<std::string>;

    RecordingDisplayObject(int id, std::shared_ptr<Journal> journal)
        : id(id), journal_(std::move(journal)) {}
    ~RecordingDisplayObject() override;

    void setX(double v) override;
    void setY(double v) override;
    void setScaleX(double v) override;
    void setScaleY(double v) override;
    void setRotation(double degrees) override;
    void setAlpha(double v) override;
    void setVisible(bool v) override;
    void setBlendMode(const std::string& mode) override;
    void setMask(const core::types::Rectangle& box) override;
    void clearMask() override;
    void addChild(const core::types::Ref<IDisplayObject>& child) override;
    void removeChild(const core::types::Ref<IDisplayObject>& child) override;
    void setChildIndex(const core::types::Ref<IDisplayObject>& child, int index) override;
    IDisplayObject* getChildAt(int index) const override;
    void addImage(const clip::Graphics& g) override;
    core::types::Ref<IDisplayText> addTextField(const clip::Graphics& g) override;
    void removeDrawable() override;

    // "#<id>".
    std::string label() const { return "#" + std::to_string(id); }
    // The ids of the children, bottom first, as "#2 #5 #3".
    std::string childOrder() const;

    const int id;
    // What the node wrote last; unset until written.
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    std::optional<std::string> blendMode;
    std::optional<core::types::Rectangle> mask;
    std::vector<core::types::Ref<RecordingDisplayObject>> children;
    RecordingDisplayObject* parent = nullptr;
    // The own drawable: the image index and size of a picture, or the text
    // field; one of them at most.
    struct Image {
        int index;
        double width, height;
    };
    std::optional<Image> image;
    core::types::Ref<RecordingDisplayText> text;

private:
    void note(const std::string& line);
    void record(std::optional<double>& field, const char* what, double v);
    int indexOf(const IDisplayObject* child) const;

    std::shared_ptr<Journal> journal_;
};

}  // namespace core::display
