#pragma once
// Pointer, touch and key input from SDL2's events, read through the stage's
// event hook and pushed as typed input events (platform/Input.h).
//
// - The left mouse button and the pointer's motion become "mouseDown",
//   "mouseUp", "mouseMove"; the vertical wheel "mouseWheel". SDL also makes
//   mouse events of its own from touches (mouse id SDL_TOUCH_MOUSEID): those
//   are dropped, the touches below make the pointer instead.
// - Fingers of touch screens become the touch events, with SDL's normalised
//   position turned into window pixels. The first finger that goes down
//   while none is down is the primary one: its events are followed by the
//   pointer's. Touch pads (indirect devices) report no window position and
//   are left out, as are the touches SDL makes up from the mouse.
// - Keys become "keyDown" / "keyUp" with the common desktop key codes.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Input.h"

namespace platform::sdl {

class SdlStage;

class SdlInput : public Input {
public:
    // Reads the stage's SDL events from now until it is destroyed.
    explicit SdlInput(SdlStage& stage);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    double mouseX() const override { return x_; }
    double mouseY() const override { return y_; }
    void setCursor(const std::string& name) override;
    // The shape last set.
    const std::string& cursor() const { return cursor_; }

    // One SDL event (the stage's hook calls it).
    void handle(const SDL_Event& e);

    // The key code and character code of an SDL key.
    static int keyCodeOf(SDL_Keycode sym);
    static int charCodeOf(SDL_Keycode sym, Uint16 mod);

private:
    void finger(const SDL_TouchFingerEvent& f);
    void pointer(InputEvent::Kind kind);

    struct Finger {
        SDL_TouchID device;
        SDL_FingerID id;
    };

    SdlStage& stage_;
    int hook_ = 0;
    double x_ = 0;
    double y_ = 0;
    std::vector<Finger> down_;
    bool has_primary_ = false;
    Finger primary_{};
    std::string cursor_ = CURSOR_AUTO;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
};

}  // namespace platform::sdl
