#pragma once
// Turns a score into its finished signal: every note rendered and placed,
// reverb and echo, the DC removed, a one-shot sound ended where its score
// says or where it has died away (with a short fade), and the whole
// normalised to the score's peak.
//
// A looping score comes out exactly loopBeats long (which must be a whole
// number of samples): notes that ring past the end continue at the start, and
// the effects run until they are periodic, so the last sample leads into the
// first as smoothly as any two neighbours inside.

#include "tools/sound/ScoreBook.h"
#include "tools/sound/Signal.h"

namespace tools::sound {

class Renderer {
public:
    // Throws std::runtime_error when the score cannot be rendered as asked.
    static Signal render(const ScoreBook& book, const Score& score);
};

}  // namespace tools::sound
