// The sound generator refuses scores that would make a broken or misnamed
// sound, and fails the build with a message that points at the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "WavReader.h"
#include "support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

using GenResult = support::ToolResult;

class SoundGen : public testing::Test {
protected:
    GenResult run(const std::string& score) {
        const fs::path in = dir_.path() / "score.txt";
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before the tool opens it. A named stream would still hold the score in
        // its buffer.
        std::ofstream(in) << score;
        return support::runTool(TOL_SOUND_GEN,
                                {in.string(), (dir_.path() / "wav").string(), (dir_.path() / "out.cpp").string()});
    }

    support::ScratchDir dir_{"sound_gen_test"};
};

const char* kInstrument = "instrument tone fm index=1 decay=0.1 sustain=0\n";

TEST_F(SoundGen, RefusesBrokenScores) {
    struct Case {
        const char* what;
        std::string score;
        const char* message;
    } cases[] = {
        {"class name not derived from the file name",
         "sound beep.mp3 Sound_sounds_boop effect\nplay tone : C5/0.1\n", "does not follow"},
        {"not an .mp3 name", "sound beep.wav Sound_sounds_beep effect\nplay tone : C5/0.1\n",
         "lower-case .mp3"},
        {"upper case", "sound Beep.mp3 Sound_sounds_Beep effect\nplay tone : C5/0.1\n",
         "lower-case .mp3"},
        {"name registered twice",
         "sound beep.mp3 Sound_sounds_beep effect\nplay tone : C5/0.1\n"
         "sound beep.mp3 Sound_sounds_bg_beep background\nplay tone : C5/0.1\n",
         "registered twice"},
        {"loop not a whole number of samples",
         "sound beep.mp3 Sound_sounds_beep background tempo=13 loop=1\nplay tone : C5/0.1\n",
         "whole number of samples"},
        {"bar line off the bar", "sound beep.mp3 Sound_sounds_beep effect\nplay tone : C5/3 |\n",
         ":4: bar line"},
        {"unknown instrument", "sound beep.mp3 Sound_sounds_beep effect\nplay drum : x/1\n",
         ":4: unknown instrument"},
        {"bad note", "sound beep.mp3 Sound_sounds_beep effect\nplay tone : H5/1\n",
         ":4: not a note"},
        {"a score without notes", "sound beep.mp3 Sound_sounds_beep effect\n", "no notes"},
        {"peak at full scale",
         "sound beep.mp3 Sound_sounds_beep effect peak=0\nplay tone : C5/0.1\n", "below full"},
    };
    for (const Case& c : cases) {
        // The inner parentheses are needed: "\n" + c.score makes a std::string first, whereas
        // kInstrument + "\n" would add two pointers and not compile.
        const GenResult r = run(kInstrument + ("\n" + c.score));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        // A refused score must leave no output. Since the cases share the directory, one that
        // wrote out.cpp would make the later ones fail here too.
        EXPECT_FALSE(fs::exists(dir_.path() / "out.cpp")) << c.what;
    }
}

TEST_F(SoundGen, RendersALoopToTheSample) {
    const GenResult r = run(std::string(kInstrument) +
                      "sound hum.mp3 Sound_sounds_bg_hum background channels=2 tempo=120 loop=3\n"
                      "set reverb=0.3\n"
                      "play tone repeat=3 : C5/0.5 G5/0.5\n");
    // Stops the test here on failure, since everything below reads the files that a successful run
    // leaves.
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir_.path() / "wav" / "hum.wav", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const auto w = tests::tools::sound::readWav(bytes);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.channels, 2);
    // Equality, so the reverb may not lengthen the loop: three beats of 22050 frames are 66150,
    // where tempo 120 makes a beat half a second.
    EXPECT_EQ(w.frames(), 3u * 22050u);
    std::ifstream src(dir_.path() / "out.cpp");
    const std::string text((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("{\"Sound_sounds_bg_hum\", \"hum.mp3\", SoundAsset::Table::background"),
              std::string::npos);
}

}  // namespace
