/*
 * Drives the file store on real folders and damages its files in between to see what a later read
 * or write makes of them. A record uses up to three files: the key's own name holds the current
 * text, .bak the last good one, and .tmp the text being written. pack() puts a header with length
 * and checksum before the text; a read whose check fails falls back on .bak. The fixture points
 * XDG_DATA_HOME at a temporary folder for each test.
 */
#include "platform/sdl/FileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/utils/DataUtils.h"
#include "core/utils/TraceCapture.h"
#include "support/EnvOverride.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::FileStore;
using support::EnvOverride;
using testing_support::TraceCapture;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        // The store member already exists when this is set, so it has to look the folder up when
        // it is used, not when it is made.
        xdg_.emplace("XDG_DATA_HOME", (root_ / "data").string());
    }
    void TearDown() override { xdg_.reset(); }

    fs::path folder() const { return root_ / "data" / "tol_vane"; }
    fs::path file(const std::string& name) const { return folder() / name; }

    support::TempDir dir_{"tol_store_test"};
    const fs::path root_ = dir_.path();
    std::optional<EnvOverride> xdg_;
    FileStore store_;
};

TEST_F(FileStoreTest, EveryWriteReplacesTheFileAndKeepsTheLastGoodCopy) {
    EXPECT_EQ(store_.read("tol_vane", "save"), std::nullopt);
    ASSERT_TRUE(store_.write("tol_vane", "save", "one"));
    EXPECT_EQ(store_.read("tol_vane", "save"), "one");
    EXPECT_EQ(slurp(file("save")), FileStore::pack("one"));
    EXPECT_FALSE(fs::exists(file("save.bak")));
    // The folders are made private to the user.
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_TRUE(store_.write("tol_vane", "save", "two"));
    // An empty text is a record like any other: it reads back as "", not as nullopt, and pushes
    // "two" into the copy.
    ASSERT_TRUE(store_.write("tol_vane", "save", ""));
    EXPECT_EQ(store_.read("tol_vane", "save"), "");
    EXPECT_EQ(FileStore::unpack(slurp(file("save.bak"))), "two");
    EXPECT_FALSE(fs::exists(file("save.tmp")));
    // Keys do not share files.
    ASSERT_TRUE(store_.write("tol_vane", "app_profile", "p"));
    EXPECT_EQ(store_.read("tol_vane", "save"), "");
    EXPECT_EQ(store_.read("tol_vane", "app_profile"), "p");
}

TEST_F(FileStoreTest, ADamagedFileReadsAsTheLastGoodCopy) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
        // False just for a missing file: that is what a stop between the renames leaves, so the
        // copy is used without a word.
        bool traced;
    } cases[] = {
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 2); }, true},
        {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }, true},
        {"one byte changed",
         [](const fs::path& p) {
             std::string b = slurp(p);
             // Flips the case of the last letter, t to T. The length still fits, so just the
             // checksum can tell.
             b.back() ^= 0x20;
             spit(p, b);
         },
         true},
        {"longer than it says", [](const fs::path& p) { spit(p, slurp(p) + "x"); }, true},
        {"plain text", [](const fs::path& p) { spit(p, "{\"v\":\"6\"}"); }, true},
        {"a folder", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }, true},
        // A whole, well-formed file past the size limit is not read.
        {"50 MB",
         [](const fs::path& p) { spit(p, FileStore::pack(std::string(50u << 20, 'x'))); }, true},
        {"one byte past the limit",
         [](const fs::path& p) {
             // The length has seven digits, so the header takes 28 bytes and the file is
             // MAX_FILE_BYTES - 27 + 28, one over the limit.
             spit(p, FileStore::pack(std::string(FileStore::MAX_FILE_BYTES - 27, 'x')));
         },
         true},
        {"missing (cut off between the two renames)", [](const fs::path& p) { fs::remove(p); },
         false},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder());
        ASSERT_TRUE(store_.write("tol_vane", "save", "old text"));
        // The second write moves "old text" into the copy, which every case must then give back.
        ASSERT_TRUE(store_.write("tol_vane", "save", "new text"));
        c.damage(file("save"));
        TraceCapture trace;
        EXPECT_EQ(store_.read("tol_vane", "save"), "old text") << c.name;
        EXPECT_EQ(trace.count("damaged"), c.traced ? 1u : 0u) << c.name;
        // The trace names the record, not the folder under the home.
        EXPECT_EQ(trace.count("tol_vane/save is damaged"), c.traced ? 1u : 0u) << c.name;
        EXPECT_EQ(trace.count(root_.string()), 0u) << c.name;
    }
}

// The largest file that is read still reads.
TEST_F(FileStoreTest, AFileAtTheSizeLimitReads) {
    // 28 bytes of header: the magic, seven digits, a blank, the checksum, a line break.
    const std::string text(FileStore::MAX_FILE_BYTES - 28, 'y');
    ASSERT_EQ(FileStore::pack(text).size(), FileStore::MAX_FILE_BYTES);
    ASSERT_TRUE(store_.write("tol_vane", "save", text));
    EXPECT_EQ(store_.read("tol_vane", "save"), text);
}

// The header is read in the one form the writer writes; near forms are
// damage, even with the right length and checksum.
TEST_F(FileStoreTest, OnlyTheWritersHeaderIsAccepted) {
    const std::string body = "{\"v\":\"6\"}";
    const std::string good = FileStore::pack(body);
    ASSERT_EQ(FileStore::unpack(good), body);
    // "tolstore 1 " is 11 characters, so the search starts at the length and finds the blank after
    // it; the 8 characters behind that are the checksum. For this 9-byte body the header begins
    // "tolstore 1 9 ".
    const std::string crc = good.substr(good.find(' ', 11) + 1, 8);
    const std::string len = std::to_string(body.size());
    auto upper = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    const struct {
        const char* what;
        std::string head;
    } cases[] = {
        {"leading zero", "tolstore 1 0" + len + " " + crc + "\n"},
        {"plus sign", "tolstore 1 +" + len + " " + crc + "\n"},
        {"blank before the length", "tolstore 1  " + len + " " + crc + "\n"},
        {"two blanks", "tolstore 1 " + len + "  " + crc + "\n"},
        {"short checksum", "tolstore 1 " + len + " " + crc.substr(1) + "\n"},
        {"upper-case checksum", "tolstore 1 " + len + " " + upper(crc) + "\n"},
        {"a byte before the line break", "tolstore 1 " + len + " " + crc + " \n"},
        {"carriage return", "tolstore 1 " + len + " " + crc + "\r\n"},
        {"other version", "tolstore 2 " + len + " " + crc + "\n"},
        {"no checksum", "tolstore 1 " + len + "\n"},
        {"huge length", "tolstore 1 99999999999999999999999 " + crc + "\n"},
    };
    for (const auto& c : cases) {
        // A checksum of digits alone has no upper-case form; the header would then be the good one
        // and be accepted.
        if (upper(crc) == crc && std::string(c.what) == "upper-case checksum") continue;
        EXPECT_EQ(FileStore::unpack(c.head + body), std::nullopt) << c.what;
    }
}

// A load that asks whether a record is there and then reads it reads a
// damaged file once and traces it once.
TEST_F(FileStoreTest, ALoadReadsADamagedFileOnce) {
    // DataUtils works on the installed store. The previous one is put back at the end, since
    // store_ dies with the fixture.
    auto* previous = platform::Store::install(&store_);
    ASSERT_TRUE(store_.write("tol_vane", "save", "old text"));
    ASSERT_TRUE(store_.write("tol_vane", "save", "new text"));
    spit(file("save"), FileStore::pack(std::string(50u << 20, 'x')));
    {
        TraceCapture trace;
        ASSERT_TRUE(core::utils::DataUtils::is("save"));
        EXPECT_EQ(core::utils::DataUtils::get("save"), "old text");
        // One line for is() and get() together: the second must not trace the same damage again.
        EXPECT_EQ(trace.lines.size(), 1u);
    }
    {
        // Without a good copy the caller gets its defaults, again with one trace.
        spit(file("save.bak"), "garbage");
        TraceCapture trace;
        // The copy was changed behind the store's back after the last get(), so this is() has to
        // look at the files again instead of using the earlier answer.
        EXPECT_FALSE(core::utils::DataUtils::is("save"));
        EXPECT_EQ(core::utils::DataUtils::get("save", "defaults"), "defaults");
        EXPECT_EQ(trace.lines.size(), 1u);
    }
    platform::Store::install(previous);
}

TEST_F(FileStoreTest, ADamagedFileNeverBecomesTheCopy) {
    ASSERT_TRUE(store_.write("tol_vane", "save", "good"));
    ASSERT_TRUE(store_.write("tol_vane", "save", "better"));
    spit(file("save"), "garbage");
    TraceCapture trace;
    // The current file fails its check, so it is replaced without being moved to the copy. "good"
    // stays there; "better" is lost with the damage.
    ASSERT_TRUE(store_.write("tol_vane", "save", "best"));
    EXPECT_EQ(store_.read("tol_vane", "save"), "best");
    EXPECT_EQ(FileStore::unpack(slurp(file("save.bak"))), "good");

    // With both files damaged nothing is stored any more.
    spit(file("save"), "garbage");
    spit(file("save.bak"), "");
    EXPECT_EQ(store_.read("tol_vane", "save"), std::nullopt);
}

TEST_F(FileStoreTest, NamesAreLettersDigitsAndUnderscoreOnly) {
    // With the dot refused, no key can name another record's .bak or .tmp; with the slash and ".."
    // refused, none leads out of the folder.
    struct Case {
        const char* store;
        const char* key;
        bool accepted;
    } cases[] = {
        {"tol_vane", "save", true},     {"tol_vane", "app_profile", true},
        {"tol_vane", "Key_09", true},   {"tol_vane", "", false},
        {"tol_vane", "a/b", false},     {"tol_vane", "..", false},
        {"tol_vane", "save.bak", false}, {"tol_vane", "save.tmp", false},
        {"tol_vane", "a b", false},     {"tol_vane", "Дом", false},
        {"tol_vane", "-x", false},      {"../x", "save", false},
        {"", "save", false},            {"tol vane", "save", false},
    };
    for (const auto& c : cases) {
        TraceCapture trace;
        EXPECT_EQ(store_.write(c.store, c.key, "x"), c.accepted) << c.store << "/" << c.key;
        EXPECT_EQ(store_.read(c.store, c.key).has_value(), c.accepted) << c.store << "/" << c.key;
        EXPECT_EQ(trace.count("refused name"), c.accepted ? 0u : 2u) << c.store << "/" << c.key;
    }
    // Nothing but the accepted keys' files was made.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_)) files += e.is_regular_file();
    // Three keys were accepted and each was written once, so there are no copies. The count starts
    // at the root, where "../x" would have landed.
    EXPECT_EQ(files, 3u);
}

TEST(FileStoreDataHome, FollowsTheXdgRules) {
    const std::optional<std::string> unset;
    // A relative or empty XDG value counts as unset; without a home either, the answer is an empty
    // path.
    struct Case {
        std::optional<std::string> xdg, home;
        const char* expected;
    } cases[] = {
        {"/data/x", "/home/u", "/data/x"},
        {"", "/home/u", "/home/u/.local/share"},
        {unset, "/home/u", "/home/u/.local/share"},
        {"relative/dir", "/home/u", "/home/u/.local/share"},
        {unset, unset, ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EnvOverride xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(FileStore::dataHome(), c.expected)
            << (c.xdg ? *c.xdg : "(unset)") << " " << (c.home ? *c.home : "(unset)");
    }
}

TEST_F(FileStoreTest, AnEmptyXdgValueMeansTheHomeFolder) {
    EnvOverride xdg("XDG_DATA_HOME", ""), home("HOME", root_.string());
    ASSERT_TRUE(store_.write("tol_vane", "save", "x"));
    EXPECT_EQ(FileStore::unpack(slurp(root_ / ".local/share/tol_vane/save")), "x");
}

TEST_F(FileStoreTest, AStoreThatCannotBeWrittenIsTracedOnceAndKeepsItsText) {
    // The data folder's place is taken by a plain file: nothing can be made.
    spit(root_ / "data", "not a folder");
    {
        TraceCapture trace;
        // Three failed writes and the read share one line; the trace speaks up anew after the
        // successful write below.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(store_.write("tol_vane", "save", "x"));
        EXPECT_EQ(store_.read("tol_vane", "save"), std::nullopt);
        EXPECT_EQ(trace.lines.size(), 1u);
    }
    fs::remove(root_ / "data");
    ASSERT_TRUE(store_.write("tol_vane", "save", "kept"));

    // A full disk: the temporary file cannot take the text.
    {
        TraceCapture trace;
        for (int i = 0; i < 2; ++i) {
            // /dev/full can be opened but fails each write with no space left. The store opens its
            // temporary file through the link and has to remove it on failure, or the second
            // create_symlink would throw.
            fs::create_symlink("/dev/full", file("save.tmp"));
            EXPECT_FALSE(store_.write("tol_vane", "save", "lost"));
            EXPECT_FALSE(fs::is_symlink(file("save.tmp")));  // the temporary file is gone
        }
        EXPECT_EQ(trace.lines.size(), 1u);  // once more after the success in between
        EXPECT_EQ(store_.read("tol_vane", "save"), "kept");
        EXPECT_EQ(FileStore::unpack(slurp(file("save"))), "kept");
    }

    // A read-only folder (permissions do not hold back the superuser).
    if (::geteuid() != 0) {
        fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
        TraceCapture trace;
        EXPECT_FALSE(store_.write("tol_vane", "save", "lost"));
        // No write has succeeded since the full disk, yet this failure is due a line of its own.
        EXPECT_EQ(trace.lines.size(), 1u);
        EXPECT_EQ(store_.read("tol_vane", "save"), "kept");
        // Without the write permission the temporary folder could not be emptied at the end.
        fs::permissions(folder(), fs::perms::owner_all);
    }
}

// The text written in round n: its number, then a body that follows from the
// number, long enough that a write takes a while.
std::string roundText(long n) {
    std::string s = "n=" + std::to_string(n) + ";";
    // Lengths run from 2000 to 56000 in steps of 9000. For n = 1000001, n % 7 is 2, so the text
    // has 20000 bytes and starts "n=1000001;p", as (1000001 + 0) % 26 is 15.
    size_t len = 2000 + static_cast<size_t>(n % 7) * 9000;
    for (size_t i = 0; s.size() < len; ++i) s += static_cast<char>('a' + (n + i) % 26);
    return s;
}

long roundNumber(const std::string& text) {
    // Skips "n=" and reads up to the semicolon. The text is then built again from the number, so
    // one wrong or lost byte gives -1.
    long n = std::atol(text.c_str() + 2);
    return text == roundText(n) ? n : -1;
}

TEST_F(FileStoreTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewText) {
    ASSERT_TRUE(store_.write("tol_vane", "save", roundText(0)));
    std::mt19937 rng(12345);
    long last = 0;
    int advanced = 0;
    const int rounds = 40;
    for (int round = 1; round <= rounds; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves the loop below, so it cannot return into the test runner; the
            // kill ends it. Numbers start at round * 1000000 + 1, so 3000005 / 1000000 = 3 names
            // the round.
            FileStore child;
            for (long n = round * 1000000L + 1;; ++n) child.write("tol_vane", "save", roundText(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
        ::kill(pid, SIGKILL);
        // Once the wait returns, the child is gone and nothing writes while the reader looks.
        int status = 0;
        ::waitpid(pid, &status, 0);

        FileStore reader;
        auto text = reader.read("tol_vane", "save");
        ASSERT_TRUE(text.has_value()) << "round " << round;
        long n = roundNumber(*text);
        ASSERT_GE(n, 0) << "round " << round << ": damaged text";
        // Old: the last text seen; new: one this round's writer wrote.
        ASSERT_TRUE(n == last || n / 1000000L == round) << "round " << round << ": " << n;
        advanced += n != last;
        last = n;
    }
    // Guards against a hollow pass: if each child were killed before its first write landed, the
    // text would stay at number 0 and the checks above would still hold.
    EXPECT_GT(advanced, 0);
}

}  // namespace
