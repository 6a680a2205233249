#pragma once
// The first step of every run. It starts only on a usable window: while the
// installed stage is missing or has no width or height it tries again on
// each display frame. Then it calls the program's main.
//
// Every static field has its start value from its one declaration (a
// `core::utils::Static`): from the process start, and again after
// `core::Stage::resetStatics`, which ends a run.

#include <functional>
#include "core/utils/Static.h"

namespace core {

class Boot {
public:
    static void run(std::function<void()> main);
    // Whether the program's main has been called.
    static bool started() { return started_; }
    static void resetStatics();

private:
    static void tryStart();
    static inline core::utils::Static<std::function<void()>> main_;
    static inline core::utils::Static<bool> started_{false};
};

}  // namespace core
