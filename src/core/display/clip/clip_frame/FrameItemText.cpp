/*
 * Stores the settings of a text item and passes them to a new TextField whenever the inherited
 * createClip asks for a node.
 */
#include "core/display/clip/clip_frame/FrameItemText.h"

#include "core/display/TextField.h"
#include "core/display/clip/Graphics.h"

namespace core::display::clip::clip_frame {

// The parameters hide the members of the same name, so align.empty() tests the argument, before it
// is moved from.
FrameItemText::FrameItemText(std::string name, std::string blend_mode, int width, int height, std::string text,
                             int size, std::string color, std::string align, std::string font, bool input,
                             bool multiline, int max_chars)
    : FrameItemClip(std::move(name), std::move(blend_mode)),
      width(width),
      height(height),
      text(std::move(text)),
      size(size),
      color(std::move(color)),
      align(align.empty() ? Graphics::ALIGN_LEFT : std::move(align)),
      font(std::move(font)),
      input(input),
      multiline(multiline),
      max_chars(max_chars) {}

// Reads the fields at the time of the call, so later edits to them apply to the next node.
core::types::Ref<Clip> FrameItemText::newNode() {
    return Clip::create<TextField>(width, height, text, size, color, align, font, input, multiline, max_chars);
}

}  // namespace core::display::clip::clip_frame
