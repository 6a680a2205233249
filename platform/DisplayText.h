#pragma once
// A display object that shows a text in a box of its own size, laid out and
// drawn by the text service in force (TextService.h). The box's top-left
// corner is at the object's origin; text outside the box is cut.
//
// `multiline` and `selectable` are kept as the field's settings; neither
// changes what is shown (no field is editable).

#include <cstdint>
#include <string>

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/TextFormat.h"
#include "platform/TextLayout.h"

namespace platform {

class TextService;

class DisplayText : public DisplayObject {
public:
    DisplayText(int id, core::types::Ref<DisplayJournal> journal);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFormat(const TextFormat& format);
    const TextFormat& format() const { return format_; }
    void setMultiline(bool on);
    bool multiline() const { return multiline_; }
    void setSelectable(bool on);
    bool selectable() const { return selectable_; }
    void setWidth(double w);
    void setHeight(double h);
    double width() const { return width_; }
    double height() const { return height_; }

    // The size of the laid-out text; 0 without a text service.
    double textWidth() { return layout().textWidth; }
    double textHeight() { return layout().textHeight; }
    const TextLayout& layout();

    // Goes up with every change of what the field shows.
    uint32_t version() const { return version_; }

    // The compositor's picture of the text, kept until the text changes.
    struct Raster {
        core::types::Ref<BitmapData> image;
        double scale = 0;
        uint32_t version = 0;
        // The part of the picture that holds glyphs.
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        // The drawer's note on the inked region; cleared with each new image.
        RegionMemo memo;
    };
    Raster& raster() { return raster_; }

private:
    void touched();

    std::string text_;
    TextFormat format_;
    bool multiline_ = false;
    bool selectable_ = false;
    double width_ = 100, height_ = 100;
    uint32_t version_ = 1;
    TextLayout layout_;
    uint32_t layout_version_ = 0;
    const TextService* layout_service_ = nullptr;
    Raster raster_;
};

}  // namespace platform
