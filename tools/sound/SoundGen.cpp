// sound_gen SCORES.txt WAV_DIR OUT.cpp [--report]
//
// Renders every sound of the score file, writes each as WAV_DIR/<stem>.wav
// (to listen to and measure) and writes OUT.cpp, the table of
// config::SoundAssets with the same bytes embedded. Exits with status 1 when
// the scores break a rule: a name that is not a lower-case ".mp3" file name,
// a class name that does not follow from it, a name used twice, a loop that
// is not a whole number of samples, a silent sound.

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/embed/AssetSource.h"
#include "tools/embed/ByteLiteral.h"
#include "tools/sound/Renderer.h"
#include "tools/sound/ScoreParser.h"
#include "tools/sound/Voice.h"
#include "tools/sound/WavFile.h"

using tools::embed::AssetSource;
using tools::embed::ByteLiteral;
using namespace tools::sound;

namespace {

const std::string kSuffix = ".mp3";

std::string stem(const Score& s) {
    const std::string& f = s.fileName;
    const bool ok = f.size() > kSuffix.size() &&
                    f.compare(f.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
                    f.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") == std::string::npos;
    if (!ok) throw std::runtime_error("line " + std::to_string(s.line) + ": " + f +
                                      " is not a lower-case .mp3 file name");
    return f.substr(0, f.size() - kSuffix.size());
}

void checkNames(const std::vector<Score>& scores) {
    std::set<std::string> files, classes;
    for (const Score& s : scores) {
        const std::string base = stem(s);
        if (s.className != "Sound_sounds_" + base && s.className != "Sound_sounds_bg_" + base)
            throw std::runtime_error("line " + std::to_string(s.line) + ": class " + s.className +
                                     " does not follow from " + s.fileName);
        if (!files.insert(s.fileName).second || !classes.insert(s.className).second)
            throw std::runtime_error("line " + std::to_string(s.line) + ": " + s.fileName +
                                     " is registered twice");
    }
}

struct Rendered {
    const Score* score;
    std::vector<std::uint8_t> wav;
    double seconds, peak, rms;
};

Rendered render(const ScoreBook& book, const Score& s) {
    const Signal sig = Renderer::render(book, s);
    Rendered r{&s, WavFile::encode(sig), sig.frames() / Voice::RATE, 0, 0};
    double sum = 0;
    std::size_t count = 0;
    for (const auto* ch : {&sig.left, &sig.right})
        for (float v : *ch) {
            r.peak = std::max(r.peak, static_cast<double>(std::fabs(v)));
            sum += static_cast<double>(v) * v;
            ++count;
        }
    r.rms = std::sqrt(sum / std::max<std::size_t>(count, 1));
    return r;
}

std::string source(const std::vector<Rendered>& sounds) {
    std::vector<AssetSource::Row> rows;
    for (const Rendered& r : sounds)
        rows.push_back({ByteLiteral::quote(r.score->className) + ", " +
                            ByteLiteral::quote(r.score->fileName) + ", SoundAsset::Table::" +
                            (r.score->background ? "background" : "effect"),
                        &r.wav});
    return AssetSource::write("sound_gen from content/sound/", "config/SoundAssets.h",
                              "SoundAsset", "SoundAssets", rows);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--report"))
            throw std::runtime_error("usage: sound_gen SCORES.txt WAV_DIR OUT.cpp [--report]");
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const ScoreBook book = ScoreParser::parse(in, argv[1]);
        checkNames(book.scores);

        // Effects first, then the background tracks, each in file order.
        std::vector<Rendered> sounds;
        for (bool background : {false, true})
            for (const Score& s : book.scores)
                if (s.background == background) sounds.push_back(render(book, s));

        const std::string dir = argv[2];
        for (const Rendered& r : sounds) {
            const std::string wav = dir + "/" + stem(*r.score) + ".wav";
            ByteLiteral::writeFile(wav, std::string_view(reinterpret_cast<const char*>(r.wav.data()),
                                                         r.wav.size()));
            if (argc == 5)
                std::printf("%-32s %-10s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n",
                            r.score->fileName.c_str(), r.score->background ? "background" : "effect",
                            r.seconds, 20 * std::log10(r.peak), 20 * std::log10(r.rms));
        }
        ByteLiteral::writeFile(argv[3], source(sounds));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
