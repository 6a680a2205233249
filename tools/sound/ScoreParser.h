#pragma once
// Reads the line-oriented score file (content/sound/sounds.txt):
//
//   instrument NAME KIND key=value...      KIND: fm, additive, pluck, noise
//   sound FILE CLASS effect|background key=value...
//   set key=value...                        more settings of the last sound
//   play INSTRUMENT key=value... : TOKEN...
//
// Sound keys: channels (1|2), tempo (bpm), loop (beats: a seamless loop),
// length and fade (beats: where a one-shot sound ends and how long it fades),
// reverb=wet[,room[,damp]], echo=beats,feedback,mix, peak (dBFS),
// humanize=seconds,velocity. Play keys: bar (1-based, 4 beats each), at
// (beats after the bar), repeat, vel, pan, send, oct.
//
// A token is NOTES/LENGTH[@VELOCITY]: NOTES is "-" (a rest), "x" (the
// instrument's own pitch), a note such as C5, F#4 or Bb3, a chord C4+E4+G4,
// or a glide C5>C7; LENGTH is in beats, a number or a fraction 1:3. A "|"
// marks a bar line and must fall on a whole bar (4 beats) from the line's
// start. A word starting with "#" starts a comment. Any mistake throws
// std::runtime_error naming the file and line.

#include <istream>
#include <string>

#include "tools/sound/ScoreBook.h"

namespace tools::sound {

class ScoreParser {
public:
    static ScoreBook parse(std::istream& in, const std::string& sourceName);
};

}  // namespace tools::sound
