#pragma once
// Every platform interface is one small abstract class here, with an SDL2
// implementation under platform/sdl/ and a headless one under
// platform/headless/. The engine reaches the one in force through
// `I::current()`; the program's start-up (or a test) installs it.

namespace platform {

template <class I>
class Service {
public:
    virtual ~Service() = default;

    // The implementation in force, or null when none is installed.
    static I* current() { return slot(); }
    // Installs an implementation (not owned); null uninstalls. Returns the
    // previous one so a test can put it back.
    static I* install(I* impl) {
        I* old = slot();
        slot() = impl;
        return old;
    }

private:
    static I*& slot() {
        static I* s = nullptr;
        return s;
    }
};

}  // namespace platform
