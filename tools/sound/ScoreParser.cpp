/*
 * Reads a score line by line: cuts the comment, splits the rest into words and lets the first word
 * choose what the line does. Lines take effect in file order, so an instrument must stand above
 * the play lines that use it, and "set" and "play" act on the latest sound. Key setters fill an
 * instrument or a score, and addNotes turns tokens into notes at absolute beats. The first mistake
 * throws, so a caller never gets a half-read book.
 */
#include "tools/sound/ScoreParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tools::sound {

namespace {

// Used both to turn a play line's bar into beats and to check its "|" marks, so the two must
// agree.
constexpr double kBeatsPerBar = 4;

// Converts the words of one line and knows that line's position, so a failure at any depth can
// name the place. The parser makes a new one for each line that holds words.
class LineReader {
public:
    LineReader(std::string source, int line) : source_(std::move(source)), line_(line) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(source_ + ":" + std::to_string(line_) + ": " + what);
    }

    // The whole text must be a number: "1.5x" leaves strtod's end before the terminator and fails.
    // Empty text leaves it on the terminator, hence the separate test. The isfinite test refuses
    // "inf", "nan" and values too large for a double.
    double number(const std::string& text) const {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v)) fail("not a number: " + text);
        return v;
    }

    // "a,b,c" -> numbers; at least `min` and at most `max` of them.
    std::vector<double> numbers(const std::string& text, std::size_t min, std::size_t max) const {
        std::vector<double> out;
        std::stringstream ss(text);
        std::string part;
        while (std::getline(ss, part, ',')) out.push_back(number(part));
        // Empty text yields no parts, so this count refuses it when min is at least 1.
        if (out.size() < min || out.size() > max) fail("wrong count of values: " + text);
        return out;
    }

    // A length in beats: "0.5" or "1:3".
    double length(const std::string& text) const {
        // "1:3" gives 1 / 3 of a beat. The sign of the result is not checked here, because callers
        // differ: a fade may be 0, a note's length may not.
        const auto colon = text.find(':');
        if (colon == std::string::npos) return number(text);
        const double d = number(text.substr(colon + 1));
        if (d <= 0) fail("bad fraction: " + text);
        return number(text.substr(0, colon)) / d;
    }

    // C5 -> 72, F#4 -> 66, Bb3 -> 58.
    double pitch(const std::string& text) const {
        // Semitones above C, since an octave starts at C; that is why A and B hold 9 and 11
        // although they come first. Bb3 takes 11, less 1 for the flat, plus 12 * (3 + 1), which
        // makes 58.
        static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (text.empty() || text[0] < 'A' || text[0] > 'G') fail("not a note: " + text);
        int semitone = steps[text[0] - 'A'];
        std::size_t i = 1;
        if (i < text.size() && text[i] == '#') semitone += 1, ++i;
        else if (i < text.size() && text[i] == 'b') semitone -= 1, ++i;
        const std::string octave = text.substr(i);
        // Only digits may follow the accidental, so a negative octave, a second sharp or anything
        // trailing the note fails here.
        if (octave.empty() || octave.find_first_not_of("0123456789") != std::string::npos)
            fail("not a note: " + text);
        return 12.0 * (std::atoi(octave.c_str()) + 1) + semitone;
    }

    // Amplitude ratio, not power: 0 dB gives 1, 20 dB gives 10 and -20 dB gives 0.1.
    static double decibels(double db) { return std::pow(10.0, db / 20.0); }

private:
    std::string source_;
    int line_;
};

// Stores one key without judging its range; checkInstrument does that once the line is complete,
// so keys may come in any order. A repeated key overrides the earlier one, except partials, which
// accumulate.
void setInstrumentKey(const LineReader& r, Instrument& in, const std::string& key,
                      const std::string& v) {
    if (key == "attack") in.attack = r.number(v);
    else if (key == "decay") in.decay = r.number(v);
    else if (key == "sustain") in.sustain = r.number(v);
    else if (key == "release") in.release = r.number(v);
    else if (key == "gate") in.gate = r.number(v);
    else if (key == "gain") in.gain = LineReader::decibels(r.number(v));
    else if (key == "send") in.send = r.number(v);
    else if (key == "lp") in.lowpass = r.number(v);
    else if (key == "hp") in.highpass = r.number(v);
    else if (key == "vib") {
        const auto n = r.numbers(v, 2, 2);
        in.vibratoCents = n[0], in.vibratoRate = n[1];
    } else if (key == "pitchenv") {
        const auto n = r.numbers(v, 2, 2);
        in.pitchRatio = n[0], in.pitchTime = n[1];
    } else if (key == "click") in.click = r.number(v);
    else if (key == "detune") in.detuneCents = r.number(v);
    else if (key == "pitch") in.pitch = static_cast<int>(r.pitch(v));
    else if (key == "ratio") in.ratio = r.number(v);
    else if (key == "mod") in.mod = r.number(v);
    else if (key == "index") in.index = r.number(v);
    else if (key == "iend") in.indexEnd = r.number(v);
    else if (key == "idecay") in.indexDecay = r.number(v);
    else if (key == "partials") {
        std::stringstream ss(v);
        std::string part;
        // "1:1,2:0.5" appends the pairs (1, 1) and (2, 0.5), ratio first.
        while (std::getline(ss, part, ',')) {
            const auto colon = part.find(':');
            if (colon == std::string::npos) r.fail("partial needs ratio:amplitude: " + part);
            in.partials.emplace_back(r.number(part.substr(0, colon)),
                                     r.number(part.substr(colon + 1)));
        }
    } else if (key == "damp") in.damp = r.number(v);
    else if (key == "t60") in.t60 = r.number(v);
    else if (key == "bright") in.bright = r.number(v);
    else if (key == "q") in.q = r.number(v);
    else r.fail("unknown instrument key: " + key);
}

// Runs after all keys are set, so it also sees the defaults of keys left out. Some rules bind one
// kind only: a pluck without partials passes, an additive instrument does not.
void checkInstrument(const LineReader& r, const Instrument& in) {
    // Attack and decay may be 0, but release and gate must be above it.
    if (in.attack < 0 || in.decay < 0 || in.release <= 0 || in.gate <= 0)
        r.fail("envelope times must be positive");
    if (in.sustain < 0 || in.sustain > 1) r.fail("sustain must lie in 0..1");
    if (in.kind == Instrument::Kind::additive && in.partials.empty())
        r.fail("an additive instrument needs partials");
    if (in.kind == Instrument::Kind::pluck && (in.t60 <= 0 || in.bright < 0 || in.bright > 1))
        r.fail("pluck needs t60 > 0 and bright in 0..1");
    if (in.kind == Instrument::Kind::noise && in.q <= 0) r.fail("noise needs q > 0");
    if (in.pitchRatio <= 0 || in.pitchTime <= 0) r.fail("bad pitch envelope");
}

// Serves both "sound" and "set" lines, so a later line can override an earlier setting. Each value
// is checked as it is read, because no rule here depends on a different key.
void setScoreKey(const LineReader& r, Score& s, const std::string& key, const std::string& v) {
    if (key == "channels") {
        s.channels = static_cast<int>(r.number(v));
        if (s.channels != 1 && s.channels != 2) r.fail("channels must be 1 or 2");
    } else if (key == "tempo") {
        s.tempo = r.number(v);
        if (s.tempo <= 0) r.fail("tempo must be positive");
    } else if (key == "loop") {
        s.loopBeats = r.length(v);
        // 0 is the field's default and means no loop, so it cannot be written; a one-shot sound
        // leaves the key out.
        if (s.loopBeats <= 0) r.fail("loop length must be positive");
    } else if (key == "reverb") {
        const auto n = r.numbers(v, 1, 3);
        s.reverbWet = n[0];
        // Values left out keep what the score already holds: a first "reverb=0.2" leaves room at
        // 0.7 and damp at 0.3.
        if (n.size() > 1) s.reverbRoom = n[1];
        if (n.size() > 2) s.reverbDamp = n[2];
        if (s.reverbRoom < 0 || s.reverbRoom > 1 || s.reverbDamp < 0 || s.reverbDamp > 1)
            r.fail("reverb room and damp lie in 0..1");
    } else if (key == "echo") {
        const auto n = r.numbers(v, 3, 3);
        s.echoBeats = n[0], s.echoFeedback = n[1], s.echoMix = n[2];
        // With feedback below 1 each repeat is quieter than the last, so the echo dies away.
        if (s.echoBeats <= 0 || s.echoFeedback < 0 || s.echoFeedback >= 1)
            r.fail("echo needs a positive delay and feedback below 1");
    } else if (key == "peak") {
        s.peakDb = r.number(v);
        if (s.peakDb > -0.1) r.fail("the peak must stay below full scale");
    } else if (key == "length") {
        s.lengthBeats = r.length(v);
        if (s.lengthBeats <= 0) r.fail("length must be positive");
    } else if (key == "fade") {
        s.fadeBeats = r.length(v);
        if (s.fadeBeats < 0) r.fail("fade must not be negative");
    } else if (key == "humanize") {
        const auto n = r.numbers(v, 2, 2);
        s.humanizeSeconds = n[0], s.humanizeVelocity = n[1];
    } else r.fail("unknown sound key: " + key);
}

// The settings of one play line, applied to all its notes. The start is already in beats from the
// sound's beginning, with bar and at combined.
struct PlayLine {
    double start = 0;
    int repeat = 1;
    double velocity = 1;
    double pan = 0;
    double send = 1;
    int octave = 0;
};

// Builds the line's notes once, relative to its own start, then copies them for each repeat. The
// copies have to wait, because the distance between them is the line's full length, known only
// after the last token.
void addNotes(const LineReader& r, const ScoreBook& book, Score& s, std::size_t instrument,
              const PlayLine& p, const std::vector<std::string>& tokens) {
    const Instrument& in = book.instruments[instrument];
    double span = 0;
    std::vector<Score::Note> bar;
    for (const std::string& t : tokens) {
        if (t == "|") {
            const double bars = span / kBeatsPerBar;
            // Lengths such as 1:3 are not exact in binary, so their sum may miss a whole bar by a
            // rounding error; the tolerance absorbs that. A "|" after 6 beats gives 1.5 bars and
            // fails.
            if (std::fabs(bars - std::round(bars)) > 1e-9)
                r.fail("bar line after " + std::to_string(span) + " beats is not on a bar");
            continue;
        }
        const auto slash = t.find('/');
        if (slash == std::string::npos) r.fail("token needs /length: " + t);
        std::string notes = t.substr(0, slash);
        std::string rest = t.substr(slash + 1);
        double velocity = 1;
        if (const auto at = rest.find('@'); at != std::string::npos) {
            velocity = r.number(rest.substr(at + 1));
            rest = rest.substr(0, at);
        }
        const double beats = r.length(rest);
        if (beats <= 0) r.fail("length must be positive: " + t);
        // A rest adds no note but still moves the position on below.
        if (notes != "-") {
            std::vector<std::pair<double, double>> pitches;  // (from, to)
            if (notes == "x") {
                pitches.emplace_back(in.pitch, in.pitch);
            } else if (const auto gt = notes.find('>'); gt != std::string::npos) {
                // Each end of a glide must be a single note: in "C4+E4>G4" the left part fails in
                // pitch().
                pitches.emplace_back(r.pitch(notes.substr(0, gt)), r.pitch(notes.substr(gt + 1)));
            } else {
                std::stringstream ss(notes);
                std::string one;
                // A single note passes through here as a chord of one. Equal from and to means no
                // glide.
                while (std::getline(ss, one, '+')) {
                    const double m = r.pitch(one);
                    pitches.emplace_back(m, m);
                }
            }
            for (const auto& [from, to] : pitches) {
                Score::Note n;
                n.instrument = instrument;
                // All notes of a chord get the same start, as the position moves on only after the
                // whole token.
                n.beat = span;
                n.beats = beats;
                n.pitch = from + 12.0 * p.octave;
                n.pitchTo = to + 12.0 * p.octave;
                n.velocity = velocity * p.velocity;
                n.pan = p.pan;
                n.send = p.send;
                bar.push_back(n);
            }
        }
        span += beats;
    }
    // Every length is above 0, so a span of 0 means there was no note or rest, only bar lines or
    // nothing.
    if (span <= 0) r.fail("a play line needs at least one token");
    for (int k = 0; k < p.repeat; ++k)
        for (Score::Note n : bar) {
            // The note is a copy, so the pattern stays relative for the next repeat. With a start
            // of 8 and a span of 4, a note at beat 1.5 lands on 9.5, then on 13.5. A closing rest
            // counts in the span and so spaces the repeats.
            n.beat += p.start + k * span;
            s.notes.push_back(n);
        }
}

}  // namespace

ScoreBook ScoreParser::parse(std::istream& in, const std::string& sourceName) {
    ScoreBook book;
    // Maps a name to its index in book.instruments. Notes store the index too, which stays valid
    // while the vector grows, as a pointer would not.
    std::map<std::string, std::size_t> byName;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so messages match the file.
        ++lineNo;
        // A comment starts with a '#' that begins a word, so F#4 stays a note.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.resize(i);
                break;
            }
        // Splitting on whitespace also drops the carriage return of a Windows line ending.
        std::stringstream ss(text);
        std::vector<std::string> words;
        for (std::string w; ss >> w;) words.push_back(w);
        if (words.empty()) continue;
        const LineReader r(sourceName, lineNo);

        auto keyValues = [&](std::size_t from, std::size_t to, auto&& set) {
            for (std::size_t i = from; i < to; ++i) {
                // Splits at the first "=". An empty key fails here, while an empty value is left
                // to the setter.
                const auto eq = words[i].find('=');
                if (eq == std::string::npos || eq == 0) r.fail("expected key=value: " + words[i]);
                set(words[i].substr(0, eq), words[i].substr(eq + 1));
            }
        };

        const std::string& head = words[0];
        if (head == "instrument") {
            if (words.size() < 3) r.fail("instrument NAME KIND key=value...");
            Instrument instr;
            instr.name = words[1];
            static const std::map<std::string, Instrument::Kind> kinds = {
                {"fm", Instrument::Kind::fm},
                {"additive", Instrument::Kind::additive},
                {"pluck", Instrument::Kind::pluck},
                {"noise", Instrument::Kind::noise}};
            const auto k = kinds.find(words[2]);
            if (k == kinds.end()) r.fail("unknown instrument kind: " + words[2]);
            instr.kind = k->second;
            keyValues(3, words.size(), [&](const std::string& key, const std::string& v) {
                setInstrumentKey(r, instr, key, v);
            });
            checkInstrument(r, instr);
            // The size before push_back is the index the instrument is about to take, so this must
            // come first. A name already in the map is not replaced; emplace reports it instead.
            if (!byName.emplace(instr.name, book.instruments.size()).second)
                r.fail("instrument defined twice: " + instr.name);
            book.instruments.push_back(std::move(instr));
        } else if (head == "sound") {
            if (words.size() < 4) r.fail("sound FILE CLASS effect|background key=value...");
            // Starts from the defaults; nothing carries over from the sound before.
            Score s;
            s.fileName = words[1];
            s.className = words[2];
            if (words[3] != "effect" && words[3] != "background")
                r.fail("table must be effect or background: " + words[3]);
            s.background = words[3] == "background";
            s.line = lineNo;
            keyValues(4, words.size(), [&](const std::string& key, const std::string& v) {
                setScoreKey(r, s, key, v);
            });
            book.scores.push_back(std::move(s));
        } else if (head == "set") {
            // Guards the back() below, which is undefined on an empty vector.
            if (book.scores.empty()) r.fail("set before the first sound");
            keyValues(1, words.size(), [&](const std::string& key, const std::string& v) {
                setScoreKey(r, book.scores.back(), key, v);
            });
        } else if (head == "play") {
            if (book.scores.empty()) r.fail("play before the first sound");
            if (words.size() < 2) r.fail("play INSTRUMENT key=value... : tokens");
            const auto it = byName.find(words[1]);
            if (it == byName.end()) r.fail("unknown instrument: " + words[1]);
            // Looks for a word that is only ":", so a fraction such as at=1:2 does not end the
            // keys.
            std::size_t colon = 2;
            while (colon < words.size() && words[colon] != ":") ++colon;
            if (colon == words.size()) r.fail("play line needs ' : ' before its tokens");
            PlayLine p;
            double bar = 1, at = 0;
            keyValues(2, colon, [&](const std::string& key, const std::string& v) {
                if (key == "at") at = r.length(v);
                else if (key == "bar") bar = r.number(v);
                else if (key == "repeat") p.repeat = static_cast<int>(r.number(v));
                else if (key == "vel") p.velocity = r.number(v);
                else if (key == "pan") p.pan = r.number(v);
                else if (key == "send") p.send = r.number(v);
                else if (key == "oct") p.octave = static_cast<int>(r.number(v));
                else r.fail("unknown play key: " + key);
            });
            // Checked after all keys are read, since they may come in any order.
            if (p.repeat < 1 || bar < 1 || at < 0) r.fail("bad repeat, bar or at");
            if (p.pan < -1 || p.pan > 1) r.fail("pan lies in -1..1");
            // Bars count from 1: bar=3 at=1.5 gives 2 * 4 + 1.5 = 9.5 beats.
            p.start = (bar - 1) * kBeatsPerBar + at;
            addNotes(r, book, book.scores.back(), it->second, p,
                     std::vector<std::string>(words.begin() + colon + 1, words.end()));
        } else {
            r.fail("unknown line: " + head);
        }
    }
    return book;
}

}  // namespace tools::sound
