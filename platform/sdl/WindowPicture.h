#pragma once
// A picture made in memory that the desktop stage shows in its window (the
// native display list's). Once per display frame the stage brings it up to
// date; when it changed, or the window needs its picture again, the stage
// shows it: through the window surface, pushing only the rectangles that
// changed, or, where the window has no surface to give, by drawing it into
// the window's renderer, which the stage then presents.

struct SDL_Renderer;

namespace platform::sdl {

class WindowPicture {
public:
    virtual ~WindowPicture() = default;

    // Brings the picture up to date; true when it changed since it was last
    // shown.
    virtual bool update() = 0;
    // Shows what changed since it was last shown, or all of it with `whole`
    // (a window exposed, resized, or shown for the first time). False when
    // it cannot be shown through the window surface; `draw` then shows it.
    virtual bool show(bool whole) = 0;
    // Draws the whole picture into the renderer's frame.
    virtual void draw(SDL_Renderer* renderer) = 0;
};

}  // namespace platform::sdl
