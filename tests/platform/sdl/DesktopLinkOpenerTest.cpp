/*
 * Lets the opener start a small shell script in place of the desktop's program and reads back the
 * arguments the script got. The script runs as a process of its own, so the tests wait for its
 * output file, or wait a while to see that none comes.
 */
#include "platform/sdl/DesktopLinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A stand-in opener program that writes its argument count and arguments,
// one per line, to a file.
class OpenerScript {
public:
    OpenerScript() {
        char tmpl[] = "/tmp/tol_opener_XXXXXX";
        dir = mkdtemp(tmpl);
        script = dir / "opener";
        out = dir / "args";
        std::ofstream s(script);
        // The text goes to args.tmp and is then renamed, so `out` never exists half written and
        // its presence alone tells waitForOutput that it is whole.
        s << "#!/bin/sh\n"
          << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << (dir / "args.tmp").string()
          << "'\nmv '" << (dir / "args.tmp").string() << "' '" << out.string() << "'\n";
        // Linux refuses to run a file that is still open for writing, so the stream is closed
        // first.
        s.close();
        chmod(script.c_str(), 0700);
    }
    ~OpenerScript() { fs::remove_all(dir); }

    // The file's text once the program has written it (waits up to 5 s).
    std::string waitForOutput() const {
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the file never came, the stream fails to open and the result is an empty string.
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir, script, out;
};

TEST(DesktopLinkOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    OpenerScript s;
    platform::sdl::DesktopLinkOpener opener(s.script.string());
    // A shell would run `touch` at the semicolon, with ${IFS} as the blank, and make the file
    // `pwned`; it would also replace $(id) and `id`.
    const std::string address = "https://example.com/a;touch${IFS}\"" + (s.dir / "pwned").string() + "\"&x=$(id)`id`";
    ASSERT_TRUE(opener.openLink(address));
    EXPECT_EQ(s.waitForOutput(), "1\n" + address + "\n");
    EXPECT_FALSE(fs::exists(s.dir / "pwned"));
}

// An address the program's check refuses never reaches the opener program.
TEST(DesktopLinkOpener, RefusedAddressesStartNothing) {
    OpenerScript s;
    platform::sdl::DesktopLinkOpener opener(s.script.string());
    for (const char* address : {"file:///etc/passwd", "--help", "https://example.com/a b",
                                "https://example.com/\xe2\x80\xae"})
        EXPECT_FALSE(opener.openLink(address)) << address;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(s.out));
}

TEST(DesktopLinkOpener, MissingProgramFails) {
    platform::sdl::DesktopLinkOpener opener("/nonexistent/tol-opener");
    EXPECT_FALSE(opener.openLink("https://example.com"));
}

}  // namespace
