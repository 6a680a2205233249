/*
 * Synthesises a note in two stages: a source chosen by the instrument's kind makes a raw wave,
 * then a shared chain shapes it. Voice::render turns the pitches into hertz, sizes a zeroed buffer
 * from lifetime and hands it to oscillate, pluck or noise, which add to it rather than overwrite
 * it. The click, the filters, the envelope and a closing ramp then run in that order over the same
 * buffer. The random numbers come from one generator, seeded by the caller and passed by
 * reference, so the order of the draws affects the result.
 */
#include "tools/sound/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sound/Random.h"

namespace tools::sound {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDeath = 8.06;  // ln(10^3.5): an exponential is at -70 dB after this many time constants
constexpr double kNyquistGuard = 0.45 * Voice::RATE;

// The envelope level at time t of a note held for `held` seconds.
double envelope(const Instrument& in, double t, double held) {
    double e;
    // With an attack of 0 this branch is not taken, as t is not below 0, so nothing is divided by
    // zero.
    if (t < in.attack) e = t / in.attack;
    else if (in.decay > 0) e = in.sustain + (1 - in.sustain) * std::exp(-(t - in.attack) / in.decay);
    else e = 1;
    // The release scales whatever level the note has reached, so a note let go during its attack
    // still climbs the ramp while it dies away.
    if (t > held) e *= std::exp(-(t - held) / in.release);
    return e;
}

// How long the note lasts, tail included.
double lifetime(const Instrument& in, double held) {
    double end = held + in.release * kDeath;
    if (in.decay > 0 && in.sustain == 0) end = std::min(end, in.attack + in.decay * kDeath);
    // t60 is the time of a 60 dB fall, so 70 dB takes 70/60 of it: 1.2 s gives 1.4 s.
    if (in.kind == Instrument::Kind::pluck) end = std::min(end, in.attack + in.t60 * 70.0 / 60);
    return std::max(end, in.attack + 0.005);
}

// The frequency at time t: glide over the held part, pitch envelope, vibrato
// (which fades in over its first 0.2 s).
double frequency(const Instrument& in, double f0, double f1, double t, double held) {
    double f = f0;
    // A power of the ratio covers equal intervals in equal times: halfway from 220 to 440 Hz it
    // gives about 311 Hz, not 330. A note with no held part is at f1 from the start.
    if (f1 != f0) f *= std::pow(f1 / f0, held > 0 ? std::min(t / held, 1.0) : 1.0);
    if (in.pitchRatio != 1) f *= 1 + (in.pitchRatio - 1) * std::exp(-t / in.pitchTime);
    if (in.vibratoCents != 0) {
        const double depth = in.vibratoCents * std::min(t / 0.2, 1.0);
        f *= std::pow(2.0, depth / 1200 * std::sin(kTwoPi * in.vibratoRate * t));
    }
    return f;
}

// One oscillator of an fm or additive instrument, `spread` times the note's
// frequency (a detuned copy passes a spread a few cents off 1).
void oscillate(const Instrument& in, double f0, double f1, double held, double spread,
               std::vector<float>& out, double weight) {
    const std::size_t n = out.size();
    if (in.kind == Instrument::Kind::fm) {
        const double iEnd = in.indexEnd < 0 ? in.index : in.indexEnd;
        double pc = 0, pm = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / Voice::RATE;
            const double f = frequency(in, f0, f1, t, held) * spread;
            const double index = iEnd + (in.index - iEnd) * std::exp(-t / in.indexDecay);
            out[i] += static_cast<float>(weight * std::sin(pc + index * std::sin(pm)));
            // The phases are summed sample by sample because f may change at each one; computing
            // them from t and the current f would make the wave jump.
            pc += kTwoPi * f * in.ratio / Voice::RATE;
            pm += kTwoPi * f * in.mod / Voice::RATE;
            if (pc > kTwoPi) pc -= kTwoPi;
            if (pm > kTwoPi) pm -= kTwoPi;
        }
        return;
    }
    const std::size_t count = in.partials.size();
    double total = 0;
    std::vector<double> phase(count, 0.0), level(count), fall(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto& [ratio, amp] = in.partials[k];
        // Dividing by the sum of the absolute amplitudes keeps the mix within -1 to 1 even if all
        // partials peak together.
        total += std::fabs(amp);
        level[k] = amp;
        // Higher partials die faster, while a ratio of 1 or less is not damped. With damp 2 and
        // ratio 3 the partial falls as exp(-4t), to about 0.018 after one second.
        fall[k] = std::exp(-in.damp * std::max(ratio - 1, 0.0) / Voice::RATE);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double f = frequency(in, f0, f1, i / Voice::RATE, held) * spread;
        double s = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const double fk = f * in.partials[k].first;
            if (fk < kNyquistGuard && std::fabs(level[k]) > 1e-5) s += level[k] * std::sin(phase[k]);
            level[k] *= fall[k];
            phase[k] += kTwoPi * fk / Voice::RATE;
            if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
        }
        out[i] += static_cast<float>(weight * s / total);
    }
}

// A plucked string: a delay line of one period, filled with filtered noise,
// fed back through an averaging filter and an all-pass for exact tuning.
void pluck(const Instrument& in, double f0, Random& rnd, std::vector<float>& out) {
    const double period = Voice::RATE / f0 - 0.5;  // the averaging filter adds half a sample
    auto length = static_cast<std::size_t>(std::floor(period));
    double frac = period - length;
    // A fraction near 0 would put c near 1, where the all-pass rings for long, so one sample moves
    // from the line to the filter. At 440 Hz the period is 99.73, which gives length 99, frac 0.73
    // and c about 0.16.
    if (frac < 0.1 && length > 2) --length, frac += 1;
    const double c = (1 - frac) / (1 + frac);
    // The gain applies once per period; after t60 * f0 passes the product is 10^-3, which is -60
    // dB.
    const double loopGain = std::pow(10.0, -3.0 / (in.t60 * f0));

    std::vector<double> line(std::max<std::size_t>(length, 2));
    const double smooth = 0.15 + 0.85 * in.bright;
    double lp = 0, mean = 0;
    for (double& v : line) {
        lp += smooth * (rnd.bipolar() - lp);
        v = lp;
        mean += lp;
    }
    // A constant offset passes the averaging filter unweakened and would linger in the loop, so
    // the mean is taken out before the peak is measured.
    mean /= line.size();
    double peak = 1e-9;
    for (double& v : line) peak = std::max(peak, std::fabs(v -= mean));
    for (double& v : line) v /= peak;

    double prev = 0, apIn = 0, apOut = 0;
    std::size_t pos = 0;
    for (float& o : out) {
        const double x = line[pos];
        o += static_cast<float>(x);
        const double avg = 0.5 * (x + prev);
        prev = x;
        const double y = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = y;
        line[pos] = loopGain * y;
        if (++pos == line.size()) pos = 0;
    }
}

// Band-passed noise (a state-variable filter) whose centre follows the pitch.
void noise(const Instrument& in, double f0, double f1, double held, Random& rnd,
           std::vector<float>& out) {
    const double k = 1 / in.q;
    double ic1 = 0, ic2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i / Voice::RATE;
        // The cap keeps the tangent below finite and positive, since it grows without bound as the
        // centre nears half the sample rate.
        const double fc = std::min(frequency(in, f0, f1, t, held), kNyquistGuard);
        const double g = std::tan(std::numbers::pi * fc / Voice::RATE);
        const double v1 = (ic1 + g * (rnd.bipolar() - ic2)) / (1 + g * (g + k));
        const double v2 = ic2 + g * v1;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        out[i] += static_cast<float>(k * v1 * 1.7);  // about the level of a sine
    }
}

}  // namespace

// MIDI note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz. Fractions of a
// step work too.
double Voice::hertz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

std::vector<float> Voice::render(const Instrument& in, double pitch, double pitchTo,
                                 double seconds, std::uint64_t seed) {
    const double held = std::max(seconds * in.gate, 0.0);
    const double f0 = hertz(pitch), f1 = hertz(pitchTo);
    std::vector<float> out(static_cast<std::size_t>(std::ceil(lifetime(in, held) * RATE)), 0.0f);
    Random rnd(seed);

    switch (in.kind) {
        case Instrument::Kind::fm:
        case Instrument::Kind::additive:
            if (in.detuneCents != 0) {
                // Each copy takes half the detuning: 10 cents puts one 5 cents above and one 5
                // below, and the weights of 0.5 keep the sum at the level of one.
                const double s = std::pow(2.0, in.detuneCents / 2400);
                oscillate(in, f0, f1, held, s, out, 0.5);
                oscillate(in, f0, f1, held, 1 / s, out, 0.5);
            } else {
                oscillate(in, f0, f1, held, 1, out, 1);
            }
            break;
        case Instrument::Kind::pluck:
            pluck(in, f0, rnd, out);
            break;
        case Instrument::Kind::noise:
            noise(in, f0, f1, held, rnd, out);
            break;
    }

    if (in.click > 0)
        for (std::size_t i = 0; i < out.size() && i < RATE * 0.012; ++i)
            out[i] += static_cast<float>(in.click * rnd.bipolar() * std::exp(-(i / RATE) / 0.0015));

    if (in.highpass > 0) {
        const double a = 1 / (1 + kTwoPi * in.highpass / RATE);
        double y = 0, xPrev = 0;
        for (float& o : out) {
            y = a * (y + o - xPrev);
            xPrev = o;
            o = static_cast<float>(y);
        }
    }
    if (in.lowpass > 0) {
        const double a = 1 - std::exp(-kTwoPi * in.lowpass / RATE);
        double y1 = 0, y2 = 0;
        for (float& o : out) {
            y1 += a * (o - y1);
            y2 += a * (y1 - y2);
            o = static_cast<float>(y2);
        }
    }

    // The envelope comes after the filters, so their ringing fades with the note.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(out[i] * envelope(in, i / RATE, held));
    // The last few samples ramp to zero so that a cut tail never clicks.
    const std::size_t ramp = std::min<std::size_t>(out.size(), 64);
    // Here i counts back from the end: the last sample is multiplied by 0, the one before it by
    // 1/64, and so on.
    for (std::size_t i = 0; i < ramp; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / ramp;
    return out;
}

}  // namespace tools::sound
