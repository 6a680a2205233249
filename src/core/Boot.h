#pragma once
// The first step of every run. It starts only on a usable window: while the
// installed stage is missing or has no width or height it tries again on
// each display frame. Then it gives the static fields their start values, in
// the program's boot order, and calls the program's main.
//
// Most start values are given where their fields are defined (C++ static
// initialisers), which holds them before any code runs; the boot sets the
// few that depend on others or that must be made fresh.

#include <functional>

namespace core {

class Boot {
public:
    static void run(std::function<void()> main);
    // Whether the program's main has been called.
    static bool started() { return started_; }
    static void ___reset();

private:
    static void tryStart();
    static void startValues();
    static inline std::function<void()> main_;
    static inline bool started_ = false;
};

}  // namespace core
