#pragma once
// A node's own drawable: nothing, an image region, or a text box. The node
// hands it to its back end once (`Clip::set_graphics`); bounds start from
// its width and height.

#include <string>

#include "core/display/clip/ClipCache.h"
#include "core/types/RefCounted.h"

namespace core::display::clip {

class Graphics : public core::types::RefCounted {
public:
    static constexpr int TYPE_NONE = 0;
    static constexpr int TYPE_IMAGE = 1;
    static constexpr int TYPE_DYNAMIC_TEXT = 2;
    static constexpr int TYPE_INPUT_TEXT = 3;

    static constexpr const char* ALIGN_LEFT = "left";
    static constexpr const char* ALIGN_RIGHT = "right";
    static constexpr const char* ALIGN_CENTER = "center";

    // An image drawable for the index (`setImage`); a negative index makes
    // an empty one, the start of a text drawable.
    explicit Graphics(int index);

    // A negative index changes nothing; otherwise the image of that index,
    // or nothing (TYPE_NONE) when the image store has no region for it.
    void setImage(int index);
    // A text box; TYPE_INPUT_TEXT when `input`, else TYPE_DYNAMIC_TEXT.
    void setTextField(const std::string& text, const std::string& color, const std::string& font, int size,
                      double width, double height, const std::string& align, bool input, bool multiline,
                      int max_chars);
    void set_text(const std::string& t) { text = t; }

    // The region's size for an image, else the box's.
    double get_width() const;
    double get_height() const;
    // Runs when the node is not globally visible.
    void hide() {}
    // 0 for "left", half the width for "center", the width for "right".
    double getTextOffsetX() const;
    // The size, "px " and the font name: "20px Arial".
    std::string getFontName() const;

    int type = TYPE_NONE;
    int index = -1;
    core::types::Ref<ClipCache> image;
    double width = 0;
    double height = 0;
    std::string text;
    int size = 0;
    std::string font;
    // 0xRRGGBB as decimal text.
    std::string color;
    std::string align;
    bool multiline = false;
    int max_chars = 0;
};

}  // namespace core::display::clip
