#pragma once
// The platform's millisecond clock. Only the frame loop's catch-up and the
// sound repeat guard read it; game code counts ticks.

#include "platform/Service.h"

namespace platform {

class Clock : public Service<Clock> {
public:
    // Milliseconds since the program started, as a float; never goes back.
    virtual double getTime() = 0;
};

}  // namespace platform
