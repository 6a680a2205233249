#pragma once
// Input without a window, scripted by a test: each call pushes the typed
// events the user's hand would make in the window of the stage given, with
// positions in window pixels, and they are taken before the call returns.
//
//   HeadlessInput input(stage);
//   platform::Input::install(&input);
//   input.press(100, 500);   // the pointer goes there, then "mouseDown"
//   input.moveTo(80, 540);   // "mouseMove"
//   input.release();         // "mouseUp" where the pointer is

#include <string>
#include <vector>

#include "platform/Input.h"

namespace platform::headless {

class HeadlessInput : public Input {
public:
    explicit HeadlessInput(Stage& stage) : stage_(&stage) {}

    double mouseX() const override { return x_; }
    double mouseY() const override { return y_; }
    void setCursor(const std::string& name) override;

    // The pointer.
    void moveTo(double x, double y);
    void press(double x, double y);
    void release();
    void release(double x, double y);
    void wheel(double delta);

    // A touch point; `primary` also moves the pointer and makes its press,
    // move or release, as a touch screen's first touch does.
    void touchBegin(int id, double x, double y, bool primary = false, double sizeX = 0, double sizeY = 0,
                    double pressure = 1);
    void touchMove(int id, double x, double y, bool primary = false);
    void touchEnd(int id, double x, double y, bool primary = false);

    void keyDown(int keyCode, int charCode = 0);
    void keyUp(int keyCode, int charCode = 0);

    // The cursor shape last set ("auto" at start), and every call made.
    const std::string& cursor() const { return cursor_; }
    const std::vector<std::string>& cursorCalls() const { return cursor_calls_; }

private:
    void pointer(InputEvent::Kind kind);
    void touch(InputEvent::Kind kind, InputEvent::Kind pointerKind, int id, double x, double y, bool primary,
               double sizeX, double sizeY, double pressure);
    void key(InputEvent::Kind kind, int keyCode, int charCode);

    // The window the input belongs to (its events are the window's).
    [[maybe_unused]] Stage* stage_;
    double x_ = 0;
    double y_ = 0;
    std::string cursor_ = CURSOR_AUTO;
    std::vector<std::string> cursor_calls_;
};

}  // namespace platform::headless
