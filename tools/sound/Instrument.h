#pragma once
// One voice of the synthesiser, as the score file defines it: how a note of
// it is made (its kind and the kind's parameters) and shaped (envelope, pitch
// movement, filters, level).

#include <string>
#include <utility>
#include <vector>

namespace tools::sound {

struct Instrument {
    enum class Kind {
        fm,        // two-operator frequency modulation (bells, keys, brass, sines)
        additive,  // a sum of partials, upper ones dying sooner (mallets, pads)
        pluck,     // a plucked string (Karplus-Strong)
        noise,     // band-passed noise whose centre follows the pitch (whooshes, drums)
    };

    std::string name;
    Kind kind = Kind::fm;

    // Amplitude envelope (seconds): a linear attack, then an exponential fall
    // towards `sustain` with time constant `decay` (0: no fall), then after
    // the note's end an exponential release with time constant `release`.
    double attack = 0.002;
    double decay = 0;
    double sustain = 1;
    double release = 0.05;
    double gate = 1;  // the part of the written length that the note sounds

    double gain = 1;     // linear (the file gives decibels)
    double send = 1;     // share of the note that goes to the sound's reverb and echo
    double lowpass = 0;  // Hz, 0 for none (two poles)
    double highpass = 0; // Hz, 0 for none (one pole)

    double vibratoCents = 0;
    double vibratoRate = 5;
    double pitchRatio = 1;  // the pitch starts this many times higher and falls back
    double pitchTime = 0.01;
    double click = 0;        // a short noise transient at the start
    double detuneCents = 0;  // a second copy this far apart, for width
    int pitch = 60;          // the note an unpitched hit ("x") plays

    // fm
    double ratio = 1;      // carrier frequency / note frequency
    double mod = 1;        // modulator frequency / note frequency
    double index = 0;      // modulation index at the start...
    double indexEnd = -1;  // ...falling to this (negative: stays at `index`)
    double indexDecay = 0.2;

    // additive: (frequency ratio, amplitude) pairs; partial k dies with the
    // extra rate damp * (ratio_k - 1) per second.
    std::vector<std::pair<double, double>> partials;
    double damp = 0;

    // pluck
    double t60 = 1;       // seconds for the string to fall by 60 dB
    double bright = 0.5;  // 0 dull .. 1 bright excitation

    // noise
    double q = 1;
};

}  // namespace tools::sound
