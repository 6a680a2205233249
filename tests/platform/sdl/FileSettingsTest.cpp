/*
 * Writes settings files into a temporary folder, points the environment at it and checks what the
 * reader finds and what it traces. Each case makes its FileSettings after the overrides are in
 * place, and EnvOverride and TraceCapture last until the end of their block, so that the cases do
 * not affect one another.
 */
#include "platform/sdl/FileSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/utils/TraceCapture.h"
#include "support/EnvOverride.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::FileSettings;
using Key = platform::Settings::Key;
using support::EnvOverride;
using testing_support::TraceCapture;

class FileSettingsTest : public ::testing::Test {
protected:
    // With an empty root, write() would put its files below the working directory.
    void SetUp() override { ASSERT_FALSE(root_.empty()); }
    void write(const fs::path& dir, const std::string& text) {
        fs::create_directories(dir / "tol_vane");
        std::ofstream(dir / "tol_vane" / "settings", std::ios::binary) << text;
    }
    // Declared before root_, which is initialized from it.
    support::TempDir dir_{"tol_settings_test"};
    const fs::path root_ = dir_.path();
};

TEST_F(FileSettingsTest, TheConfigFolderFollowsXdgThenHome) {
    write(root_ / "xdg", "social_app_id=from-xdg\n");
    write(root_ / "home" / ".config", "social_app_id=from-home\n");
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        const char* expected;
    };
    const std::string xdg = (root_ / "xdg").string(), home = (root_ / "home").string();
    const Case cases[] = {
        {"xdg set", xdg, home, "from-xdg"},
        {"xdg empty counts as unset", std::string(), home, "from-home"},
        {"xdg unset", std::nullopt, home, "from-home"},
        {"xdg relative is ignored", std::string("relative/dir"), home, "from-home"},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        TraceCapture trace;
        FileSettings settings;
        EXPECT_EQ(settings.get(Key::SocialAppId), c.expected);
    }
}

TEST_F(FileSettingsTest, AMissingOrOversizedFileLeavesEverythingUnset) {
    EnvOverride x("XDG_CONFIG_HOME", (root_ / "none").string());
    {
        TraceCapture trace;
        FileSettings settings;
        EXPECT_EQ(settings.get(Key::AnalyticsEndpoint), "");
        EXPECT_EQ(trace.lines.size(), 1u);
    }
    // The first line is well formed, and the run of '#' after it is MAX_BYTES long by itself, so
    // the file is 20 bytes over the limit. The key must stay unset: an oversized file is dropped
    // whole, not read up to the limit.
    write(root_ / "none", "analytics_api_key=k\n" + std::string(FileSettings::MAX_BYTES, '#'));
    TraceCapture trace;
    FileSettings settings;
    EXPECT_EQ(settings.get(Key::AnalyticsApiKey), "");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0].find("=k"), std::string::npos);
}

TEST_F(FileSettingsTest, NoValueOfTheFileReachesTheTrace) {
    write(root_, "analytics_api_key=feedfacefeedfacefeedfacefeedface\nbroken line feedface\n");
    EnvOverride x("XDG_CONFIG_HOME", root_.string());
    TraceCapture trace;
    FileSettings settings;
    EXPECT_EQ(settings.get(Key::AnalyticsApiKey), "feedfacefeedfacefeedfacefeedface");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("line 2"), std::string::npos);
    EXPECT_EQ(trace.lines[0].find("feedface"), std::string::npos);
}

}  // namespace
