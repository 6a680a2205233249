#pragma once
// The score of one sound: where it is registered, how it is rendered, and
// its notes on a beat grid.

#include <cstddef>
#include <string>
#include <vector>

namespace tools::sound {

struct Score {
    struct Note {
        std::size_t instrument = 0;  // index into the book's instruments
        double beat = 0;             // start, in beats from the sound's start
        double beats = 0;            // written length
        double pitch = 60;           // MIDI note number
        double pitchTo = 60;         // glide target over the note (== pitch: none)
        double velocity = 1;
        double pan = 0;              // -1 left .. 1 right
        double send = 1;
    };

    std::string fileName;   // "button_03.mp3"
    std::string className;  // "Sound_sounds_button_03"
    bool background = false;
    int line = 0;  // where the score starts in its file, for messages

    int channels = 1;
    double tempo = 60;      // beats per minute
    double loopBeats = 0;   // > 0: the sound is a seamless loop of this length
    double reverbWet = 0;
    double reverbRoom = 0.7;
    double reverbDamp = 0.3;
    double echoBeats = 0;
    double echoFeedback = 0;
    double echoMix = 0;
    double peakDb = -1;       // the normalised peak
    double lengthBeats = 0;   // > 0: a one-shot sound ends here...
    double fadeBeats = 0;     // ...fading out over this much before its end
    double humanizeSeconds = 0;
    double humanizeVelocity = 0;

    std::vector<Note> notes;

    double secondsPerBeat() const { return 60.0 / tempo; }
};

}  // namespace tools::sound
