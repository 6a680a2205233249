// The art generator run as the build runs it: a small good catalogue passes,
// each broken rule makes it fail with a message naming the rule.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Status stays -1 unless the generator ends by itself, so a crash is never taken for the exit
// status 1 that the failing cases want.
struct GenRun {
    int status = -1;
    std::string output;
};

// Writes the catalogue to a file, runs the generator on it in check mode and collects what it
// prints. The process id in the file name keeps test processes running side by side from
// overwriting each other's catalogue.
GenRun check(const std::string& catalogue) {
    std::string path = ::testing::TempDir() + "art_catalogue_" + std::to_string(::getpid()) + ".txt";
    {
        // The inner block closes the stream, which flushes the text to disk before the generator
        // opens the file.
        std::ofstream out(path);
        out << catalogue;
    }
    // Leak detection is turned off for the child alone, so that a sanitizer build's leak report
    // cannot alter the exit status. Standard error joins standard output because the pipe carries
    // only the latter.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + TOL_ART_GEN + "' --check '" + path + "' 2>&1";
    GenRun r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    // pclose gives a wait status, not an exit code, so it has to be unpacked; death by a signal
    // becomes -1.
    int st = ::pclose(pipe);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::remove(path.c_str());
    return r;
}

// Each line gives an atlas's number, width, height and how many pictures it must hold.
const std::string ATLASES =
    "atlas 0 64 64 1\n"
    "atlas 1 128 128 3\n";
// Each line gives a picture's number, width, height, atlas and recipe, then the recipe's options.
// Picture 0 fills atlas 0, and the other three make up the count of atlas 1.
const std::string PICTURES =
    "0 64 64 0 backdrop scene=intro ; the whole of atlas 0\n"
    "1 60 60 1 piece room=0 slot=1 ; a piece\n"
    "2 40 30 1 button face=up caption=\"OK\" ; a button\n"
    "3 20 20 1 star style=filled ; a star\n";
// Walks pictures 0 to 3 and expects atlas 0 to be met before atlas 1.
const std::string FRAMES = "frame 1 walk 0-3 expect 0 1\n";

}  // namespace

// The pin puts picture 1 at (3, 3), the first place inside the margin, so a pin that can be kept
// is covered too.
TEST(ArtGenerator, AcceptsAGoodCatalogue) {
    GenRun r = check(ATLASES + FRAMES + "pin 1 3 3\n" + PICTURES);
    EXPECT_EQ(r.status, 0) << r.output;
}

// Requires both exit status 1 and the rule's own words, so a catalogue rejected for some other
// reason does not pass.
TEST(ArtGenerator, FailsOnEachBrokenRule) {
    struct Case {
        const char* what;
        std::string catalogue;
        const char* message;
    };
    // Most of each catalogue stays valid around the rule it breaks. In the second case, two
    // 60-pixel pieces with three gaps already need 129 of 128 pixels in either direction, so three
    // cannot fit.
    const std::vector<Case> cases = {
        {"an atlas holding fewer regions than wanted", "atlas 0 64 64 1\natlas 1 128 128 4\n" + FRAMES + PICTURES,
         "holds 3 pictures, 4 wanted"},
        {"pictures that do not fit with their gaps",
         ATLASES + FRAMES + "0 64 64 0 backdrop scene=intro\n1 60 60 1 piece\n2 60 60 1 piece\n3 60 60 1 piece\n",
         "do not fit with 3-pixel gaps"},
        {"a hole in the numbering", ATLASES + "0 64 64 0 backdrop\n1 60 60 1 piece\n3 20 20 1 star\n4 2 2 1 star\n",
         "must run 0, 1, 2"},
        {"atlases met in another order", ATLASES + "atlas 2 64 64 1\n" + "frame 1 walk 0-4 expect 0 2 1\n" + PICTURES +
                                             "4 10 10 2 star\n",
         "meets atlases 1 2 but 2 1 are written"},
        {"a picture no frame meets", ATLASES + "frame 1 walk 0-2 expect 0 1\n" + PICTURES, "no frame walk meets it"},
        {"a whole-sheet picture sharing its atlas",
         "atlas 0 64 64 2\natlas 1 128 128 2\n" + FRAMES + "0 64 64 0 backdrop\n1 10 10 0 star\n2 40 30 1 star\n3 20 20 1 star\n",
         "do not fit"},
        {"a pin that the packing cannot keep", ATLASES + FRAMES + "pin 3 1 1\n" + PICTURES, "do not fit"},
        {"an unknown recipe", ATLASES + FRAMES + "0 64 64 0 backdrop\n1 60 60 1 piece\n2 40 30 1 button\n3 20 20 1 teapot\n",
         "unknown recipe 'teapot'"},
        {"a malformed line", ATLASES + FRAMES + PICTURES + "4 ten 10 1 star\n", "picture wants"},
        {"a picture larger than its atlas", ATLASES + FRAMES + "0 64 64 0 backdrop\n1 60 200 1 piece\n2 40 30 1 star\n3 2 2 1 star\n",
         "larger than atlas 1"},
    };
    for (const Case& c : cases) {
        GenRun r = check(c.catalogue);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
    }
}
