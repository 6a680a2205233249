/*
 * Turns a score into finished samples. Notes are rendered one by one and added into a shared bus
 * of dry and send channels; the effects then read the whole bus and produce the signal, which is
 * mixed to mono if asked and scaled to its peak. A one-shot gets room for its effects to ring out
 * and is then cut. A loop has its exact length fixed first, wraps its overhanging notes to the
 * start and is never cut.
 */
#include "tools/sound/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/sound/Echo.h"
#include "tools/sound/Random.h"
#include "tools/sound/Reverb.h"
#include "tools/sound/Voice.h"

namespace tools::sound {

namespace {

constexpr double kRate = Voice::RATE;
constexpr double kDcPole = 0.9995;      // about 3.5 Hz
constexpr double kTrimLevel = 1e-3;     // -60 dB below the peak counts as silence
constexpr double kEndFade = 0.02;       // seconds
constexpr double kReverbTail = 4.0;     // seconds a one-shot sound gets for its reverb
constexpr int kLoopPasses = 3;          // effect passes over a loop until it is periodic

// Seeds the notes' random variation, so renaming a score changes how its humanised notes fall.
std::uint64_t hashName(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// All four channels keep the same length, which lets size() look at dryL alone. The send pair only
// feeds reverb and echo.
struct Bus {
    std::vector<double> dryL, dryR, sendL, sendR;

    void ensure(std::size_t n) {
        if (dryL.size() >= n) return;
        dryL.resize(n), dryR.resize(n), sendL.resize(n), sendR.resize(n);
    }
    std::size_t size() const { return dryL.size(); }

    // Everything past `length` is added in again from the start.
    void fold(std::size_t length) {
        ensure(length);
        for (std::size_t i = length; i < size(); ++i) {
            // With a length of 100, sample 250 is added to sample 50, so a tail longer than the
            // loop wraps more than once.
            const std::size_t j = i % length;
            dryL[j] += dryL[i], dryR[j] += dryR[i], sendL[j] += sendL[i], sendR[j] += sendR[i];
        }
        dryL.resize(length), dryR.resize(length), sendL.resize(length), sendR.resize(length);
    }
};

std::size_t loopLength(const Score& s) {
    const double exact = s.loopBeats * s.secondsPerBeat() * kRate;
    const double whole = std::round(exact);
    // The tolerance absorbs floating-point error only; a truly fractional length is refused.
    if (std::fabs(exact - whole) > 1e-6 || whole < 1)
        throw std::runtime_error(s.fileName + ": a loop of " + std::to_string(s.loopBeats) +
                                 " beats at " + std::to_string(s.tempo) +
                                 " bpm is not a whole number of samples");
    return static_cast<std::size_t>(whole);
}

void placeNotes(const ScoreBook& book, const Score& s, std::size_t loop, Bus& bus) {
    const double spb = s.secondsPerBeat();
    const std::uint64_t base = hashName(s.fileName);
    for (std::size_t i = 0; i < s.notes.size(); ++i) {
        const Score::Note& n = s.notes[i];
        const Instrument& in = book.instruments.at(n.instrument);
        // Each note has its own generator, seeded by file name and position, so editing one note
        // leaves the others' variation alone, while inserting one changes those after it. The
        // order of the draws matters too: timing, loudness, then the voice's seed.
        Random rnd(base + 0x632be59bd9b4e019ull * (i + 1));
        const double late = s.humanizeSeconds * rnd.bipolar();
        const double loud = 1 + s.humanizeVelocity * rnd.bipolar();
        auto start = static_cast<long long>(std::llround((n.beat * spb + late) * kRate));
        if (loop) {
            const auto l = static_cast<long long>(loop);
            // A remainder can be negative in C++, hence the second step: with a loop of 1000, a
            // start of -30 becomes 970.
            start = ((start % l) + l) % l;
        } else {
            start = std::max(start, 0LL);
        }
        const std::vector<float> v = Voice::render(in, n.pitch, n.pitchTo, n.beats * spb, rnd.next());
        // Equal-power panning: -1 to 1 maps to 0 to 90 degrees, so the centre gives both sides
        // 0.707.
        const double angle = (n.pan + 1) * std::numbers::pi / 4;
        const double level = in.gain * n.velocity * loud;
        const double gl = level * std::cos(angle), gr = level * std::sin(angle);
        const double send = in.send * n.send;
        const auto at = static_cast<std::size_t>(start);
        bus.ensure(at + v.size());
        for (std::size_t k = 0; k < v.size(); ++k) {
            const double l = v[k] * gl, r = v[k] * gr;
            bus.dryL[at + k] += l, bus.dryR[at + k] += r;
            bus.sendL[at + k] += l * send, bus.sendR[at + k] += r * send;
        }
    }
}

// Reverb, echo and the DC blocker over the bus; a loop runs several passes so
// that the effects' state at its start equals their state at its end.
Signal applyEffects(const Score& s, Bus& bus, bool loop) {
    if (!loop) {
        double tail = 0.05;
        if (s.reverbWet > 0) tail += kReverbTail;
        // Each repeat is echoFeedback times the last, so this allows for a fall to 1e-4, or -80
        // dB: a feedback of 0.5 gives about 14.3 delays.
        if (s.echoMix > 0 && s.echoFeedback > 0)
            tail += s.echoBeats * s.secondsPerBeat() * (1 + std::log(1e-4) / std::log(s.echoFeedback));
        bus.ensure(bus.size() + static_cast<std::size_t>(tail * kRate));
    }
    const std::size_t n = bus.size();
    Reverb reverb(s.reverbRoom, s.reverbDamp);
    Echo echo(static_cast<std::size_t>(std::llround(s.echoBeats * s.secondsPerBeat() * kRate)),
              s.echoFeedback);
    Signal out;
    out.channels = 2;
    out.left.resize(n), out.right.resize(n);
    double xl = 0, xr = 0, yl = 0, yr = 0;
    // Reverb, echo and filter states carry over between passes, and only the last pass is kept.
    const int passes = loop ? kLoopPasses : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            double l = bus.dryL[i], r = bus.dryR[i];
            if (s.reverbWet > 0) {
                double wl, wr;
                reverb.process(bus.sendL[i], bus.sendR[i], wl, wr);
                l += s.reverbWet * wl, r += s.reverbWet * wr;
            }
            if (s.echoMix > 0) {
                double el, er;
                echo.process(bus.sendL[i], bus.sendR[i], el, er);
                l += s.echoMix * el, r += s.echoMix * er;
            }
            yl = l - xl + kDcPole * yl, xl = l;
            yr = r - xr + kDcPole * yr, xr = r;
            if (pass == passes - 1) out.left[i] = static_cast<float>(yl), out.right[i] = static_cast<float>(yr);
        }
    return out;
}

double peakOf(const Signal& s) {
    double p = 0;
    for (float v : s.left) p = std::max(p, static_cast<double>(std::fabs(v)));
    for (float v : s.right) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// Ends the signal at `end` frames, fading out over its last `fade` frames.
void cut(Signal& s, std::size_t end, std::size_t fade) {
    end = std::min(end, s.frames());
    fade = std::min(fade, end);
    s.left.resize(end);
    if (!s.right.empty()) s.right.resize(end);
    const std::size_t from = end - fade;
    for (std::size_t i = from; i < end; ++i) {
        // Half a cosine that ends on zero: a fade of 4 frames gives 0.85, 0.5, 0.15 and 0. With no
        // fade the loop body never runs, so nothing divides by zero.
        const double g = 0.5 + 0.5 * std::cos(std::numbers::pi * (i - from + 1) / fade);
        s.left[i] = static_cast<float>(s.left[i] * g);
        if (!s.right.empty()) s.right[i] = static_cast<float>(s.right[i] * g);
    }
}

// Where the sound has died away: just after its last sample above the
// silence level.
std::size_t audibleEnd(const Signal& s) {
    const double floor = peakOf(s) * kTrimLevel;
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.frames(); ++i)
        if (std::fabs(s.left[i]) > floor || (!s.right.empty() && std::fabs(s.right[i]) > floor))
            last = i;
    // The extra frames hold the fade, which thus starts at the last audible sample unless cut()
    // has to clamp the end.
    return last + static_cast<std::size_t>(kEndFade * kRate);
}

}  // namespace

Signal Renderer::render(const ScoreBook& book, const Score& score) {
    if (score.notes.empty()) throw std::runtime_error(score.fileName + ": the score has no notes");
    const bool loop = score.loopBeats > 0;
    if (loop && (score.lengthBeats > 0 || score.fadeBeats > 0))
        throw std::runtime_error(score.fileName + ": a loop has no length or fade of its own");
    // Zero tells placeNotes() that this is a one-shot, whose early notes are held at sample 0
    // instead of wrapped.
    const std::size_t length = loop ? loopLength(score) : 0;
    Bus bus;
    placeNotes(book, score, length, bus);
    // Must precede the effects, so that they hear the wrapped tails.
    if (loop) bus.fold(length);
    Signal out = applyEffects(score, bus, loop);
    if (score.channels == 1) {
        for (std::size_t i = 0; i < out.frames(); ++i)
            out.left[i] = 0.5f * (out.left[i] + out.right[i]);
        // The later steps recognise mono by the empty right channel.
        out.right.clear();
        out.channels = 1;
    }
    if (!loop && score.lengthBeats > 0) {
        const double spf = score.secondsPerBeat() * kRate;
        if (score.fadeBeats > score.lengthBeats)
            throw std::runtime_error(score.fileName + ": the fade is longer than the sound");
        cut(out, static_cast<std::size_t>(std::llround(score.lengthBeats * spf)),
            static_cast<std::size_t>(std::llround(score.fadeBeats * spf)));
    } else if (!loop) {
        cut(out, audibleEnd(out), static_cast<std::size_t>(kEndFade * kRate));
    }

    // Measured after mixing and cutting, so peakDb holds for the final samples. One scale for both
    // channels keeps the stereo balance: a peak of 2 with a peakDb of -20 gives 0.05.
    const double peak = peakOf(out);
    if (peak <= 0) throw std::runtime_error(score.fileName + ": the sound is silent");
    const double scale = std::pow(10.0, score.peakDb / 20) / peak;
    for (float& v : out.left) v = static_cast<float>(v * scale);
    for (float& v : out.right) v = static_cast<float>(v * scale);
    return out;
}

}  // namespace tools::sound
