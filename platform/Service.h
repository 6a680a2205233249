#pragma once
// Every platform interface is one small abstract class here, with an SDL2
// implementation under platform/sdl/ and a headless one under
// platform/headless/. The engine reaches the one in force through
// `I::current()`; the program's composition root (or a test) installs it
// for a scope:
//
//   platform::Clock::Scope clock_scope(&clock);   // `clock` in force
//   ...                                            // until the scope ends,
//                                                  // then the previous one

namespace platform {

template <class I>
class Service {
public:
    virtual ~Service() = default;

    // The implementation in force, or null when none is installed.
    static I* current() { return slot(); }
    // Installs an implementation (not owned); null uninstalls. Returns the
    // previous one. Prefer a `Scope`, which puts the previous one back.
    static I* install(I* impl) {
        I* old = slot();
        slot() = impl;
        return old;
    }

    // Installs an implementation (not owned; null for none) for the life of
    // the scope; at its end the one in force before comes back. Scopes nest
    // and end in reverse order.
    class Scope {
    public:
        explicit Scope(I* impl) : previous_(install(impl)) {}
        ~Scope() { install(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        I* previous_;
    };

private:
    static I*& slot() {
        static I* s = nullptr;
        return s;
    }
};

}  // namespace platform
