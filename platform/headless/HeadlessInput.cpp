#include "platform/headless/HeadlessInput.h"

namespace platform::headless {

void HeadlessInput::setCursor(const std::string& name) {
    cursor_calls_.push_back(name);
    if (knownCursor(name)) cursor_ = name;
}

void HeadlessInput::moveTo(double x, double y) {
    x_ = x;
    y_ = y;
    send(stage_, MOUSE_MOVE);
}

void HeadlessInput::press(double x, double y) {
    x_ = x;
    y_ = y;
    send(stage_, MOUSE_DOWN);
}

void HeadlessInput::release() { send(stage_, MOUSE_UP); }

void HeadlessInput::release(double x, double y) {
    x_ = x;
    y_ = y;
    release();
}

void HeadlessInput::wheel(double delta) { sendWheel(stage_, delta); }

void HeadlessInput::touch(const char* type, const char* pointerType, int id, double x, double y, bool primary,
                          double sizeX, double sizeY, double pressure) {
    Touch t;
    t.touchPointID = id;
    t.stageX = x;
    t.stageY = y;
    t.sizeX = sizeX;
    t.sizeY = sizeY;
    t.pressure = pressure;
    sendTouch(stage_, type, t);
    if (!primary) return;
    x_ = x;
    y_ = y;
    send(stage_, pointerType);
}

void HeadlessInput::touchBegin(int id, double x, double y, bool primary, double sizeX, double sizeY,
                               double pressure) {
    touch(TOUCH_BEGIN, MOUSE_DOWN, id, x, y, primary, sizeX, sizeY, pressure);
}

void HeadlessInput::touchMove(int id, double x, double y, bool primary) {
    touch(TOUCH_MOVE, MOUSE_MOVE, id, x, y, primary, 0, 0, 1);
}

void HeadlessInput::touchEnd(int id, double x, double y, bool primary) {
    touch(TOUCH_END, MOUSE_UP, id, x, y, primary, 0, 0, 1);
}

void HeadlessInput::keyDown(int keyCode, int charCode) { sendKey(stage_, KEY_DOWN, keyCode, charCode); }

void HeadlessInput::keyUp(int keyCode, int charCode) { sendKey(stage_, KEY_UP, keyCode, charCode); }

}  // namespace platform::headless
