/*
 * Builds an InputEvent for each scripted action and hands it to `push`. The mouse calls and
 * primary touches share one pointer position, which is stored before the event is made, so the
 * event and `mouseX`/`mouseY` agree. Wheel and key events do not set a position.
 */
#include "platform/headless/HeadlessInput.h"

namespace platform::headless {

using Kind = InputEvent::Kind;

void HeadlessInput::setCursor(const std::string& name) {
    // Unknown names are recorded too, but leave the current cursor shape as it was.
    cursor_calls_.push_back(name);
    if (knownCursor(name)) cursor_ = name;
}

void HeadlessInput::pointer(Kind kind) {
    InputEvent e;
    e.kind = kind;
    e.x = x_;
    e.y = y_;
    push(e);
}

void HeadlessInput::moveTo(double x, double y) {
    x_ = x;
    y_ = y;
    pointer(Kind::MouseMove);
}

void HeadlessInput::press(double x, double y) {
    x_ = x;
    y_ = y;
    pointer(Kind::MouseDown);
}

// Without coordinates the button goes up wherever the last move, press or primary touch left the
// pointer.
void HeadlessInput::release() { pointer(Kind::MouseUp); }

void HeadlessInput::release(double x, double y) {
    x_ = x;
    y_ = y;
    release();
}

void HeadlessInput::wheel(double delta) {
    InputEvent e;
    e.kind = Kind::MouseWheel;
    e.delta = delta;
    push(e);
}

void HeadlessInput::touch(Kind kind, Kind pointerKind, int id, double x, double y, bool primary, double sizeX,
                          double sizeY, double pressure) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.x = x;
    e.y = y;
    e.sizeX = sizeX;
    e.sizeY = sizeY;
    e.pressure = pressure;
    push(e);
    // The touch event goes out first, then its mouse counterpart. A touch that is not primary
    // leaves the pointer where it was.
    if (!primary) return;
    x_ = x;
    y_ = y;
    pointer(pointerKind);
}

void HeadlessInput::touchBegin(int id, double x, double y, bool primary, double sizeX, double sizeY,
                               double pressure) {
    touch(Kind::TouchBegin, Kind::MouseDown, id, x, y, primary, sizeX, sizeY, pressure);
}

void HeadlessInput::touchMove(int id, double x, double y, bool primary) {
    // Moves and ends carry no contact size, and pressure 1.
    touch(Kind::TouchMove, Kind::MouseMove, id, x, y, primary, 0, 0, 1);
}

void HeadlessInput::touchEnd(int id, double x, double y, bool primary) {
    touch(Kind::TouchEnd, Kind::MouseUp, id, x, y, primary, 0, 0, 1);
}

void HeadlessInput::key(Kind kind, int keyCode, int charCode) {
    InputEvent e;
    e.kind = kind;
    e.keyCode = keyCode;
    e.charCode = charCode;
    push(e);
}

void HeadlessInput::keyDown(int keyCode, int charCode) { key(Kind::KeyDown, keyCode, charCode); }

void HeadlessInput::keyUp(int keyCode, int charCode) { key(Kind::KeyUp, keyCode, charCode); }

}  // namespace platform::headless
