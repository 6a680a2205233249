#pragma once
// Everything a score file defines: the instruments, and the sounds in the
// order they are registered.

#include <vector>

#include "tools/sound/Instrument.h"
#include "tools/sound/Score.h"

namespace tools::sound {

struct ScoreBook {
    std::vector<Instrument> instruments;
    std::vector<Score> scores;
};

}  // namespace tools::sound
