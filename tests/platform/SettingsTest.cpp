/*
 * Feeds settings text to Settings::parse and reads the result back by Key. The second argument of
 * parse labels the source in the trace written for a rejected line. A TraceCapture collects those
 * traces, so it has to exist before parse is called; tests then expect no trace for good text and
 * exactly one for a bad line. Values that were not set read as empty strings.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/utils/TraceCapture.h"

namespace {

using platform::Settings;
using Key = platform::Settings::Key;
using testing_support::TraceCapture;

// A store key of the configured length, with blanks inside and at both ends.
std::string storeKey() {
    // The loop adds a blank whenever the length is a multiple of 64, so blanks stand at indexes
    // 64, 128 and so on up to 384. It stops at 408, and the two closing blanks make 410.
    std::string k = "  MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA";
    while (k.size() < 408) k += (k.size() % 64 == 0) ? ' ' : static_cast<char>('A' + k.size() % 26);
    return k + "  ";
}

TEST(Settings, ReadsEveryNameQuotedValuesKeepTheirBlanks) {
    const std::string key = storeKey();
    ASSERT_EQ(key.size(), 410u);
    // The lines differ on purpose: a comment, an empty line, blanks around names and values, a
    // carriage return before a line break, and values with and without quotes. Only the quoted key
    // may keep its outer blanks.
    const std::string text = "# tol_vane settings\n"
                             "analytics_endpoint = https://events.example.test/track\n"
                             "\n"
                             "  analytics_api_key=0123456789abcdef0123456789abcdef  \r\n"
                             "store_public_key=\"" + key + "\"\n"
                             "social_app_id=1234567890123456\n"
                             "purchase_install_id = 1234567890123\n"
                             "play_install_id=\"9876543210987\"";  // no final line break
    TraceCapture trace;
    const Settings::Values v = Settings::parse(text, "test");
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(v.get(Key::AnalyticsEndpoint), "https://events.example.test/track");
    EXPECT_EQ(v.get(Key::AnalyticsApiKey), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(v.get(Key::StorePublicKey), key);
    EXPECT_EQ(v.get(Key::SocialAppId), "1234567890123456");
    EXPECT_EQ(v.get(Key::PurchaseInstallId), "1234567890123");
    EXPECT_EQ(v.get(Key::PlayInstallId), "9876543210987");
}

TEST(Settings, UnsetValuesAreEmptyAndALaterLineWins) {
    const Settings::Values v = Settings::parse("social_app_id=1\nsocial_app_id=2\nplay_install_id=\n", "t");
    EXPECT_EQ(v.get(Key::SocialAppId), "2");
    // A name given with nothing after the "=" reads the same as a name that never appears.
    EXPECT_EQ(v.get(Key::PlayInstallId), "");
    EXPECT_EQ(v.get(Key::AnalyticsEndpoint), "");
    EXPECT_EQ(v.get(Key::StorePublicKey), "");
}

// A bad line is skipped and named by its number; what it holds (perhaps a
// mistyped secret) never reaches the trace.
TEST(Settings, ABadLineIsTracedByItsNumberNeverItsText) {
    struct Case {
        const char* line;
    };
    const Case cases[] = {
        {"analytics_api_key secret-one"},      // no "="
        {"analytic_api_key=secret-two"},       // unknown name
        {"analytics_api_key=\"secret-three"},  // quote not closed
        {"analytics_api_key=\"secret\" four"}, // text after the quote
        {"=secret-five"},                      // no name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TraceCapture trace;
        // The comment line counts too, which makes the bad line number 3. The good lines on both
        // sides show that parsing goes on past it.
        const std::string text = std::string("social_app_id=42\n# comment\n") + c.line + "\nplay_install_id=7\n";
        const Settings::Values v = Settings::parse(text, "settings-file");
        // Stops the test here if there is no trace, since the next checks index the first one.
        ASSERT_EQ(trace.lines.size(), 1u);
        EXPECT_NE(trace.lines[0].find("settings-file line 3 "), std::string::npos) << trace.lines[0];
        // Every bad line in the table contains "secret", so this one search covers them all.
        EXPECT_EQ(trace.lines[0].find("secret"), std::string::npos) << trace.lines[0];
        // Nothing is kept from a rejected line, not even the part inside a closed quote.
        EXPECT_EQ(v.get(Key::AnalyticsApiKey), "");
        EXPECT_EQ(v.get(Key::SocialAppId), "42");
        EXPECT_EQ(v.get(Key::PlayInstallId), "7");
    }
}

TEST(Settings, EveryKeyHasItsName) {
    EXPECT_STREQ(Settings::name(Key::AnalyticsEndpoint), "analytics_endpoint");
    EXPECT_STREQ(Settings::name(Key::PlayInstallId), "play_install_id");
    // Builds the line from name() itself, so the name given out for a key must be the one parse
    // accepts for it.
    const Settings::Values v = Settings::parse(std::string(Settings::name(Key::StorePublicKey)) + "=k", "t");
    EXPECT_EQ(v.get(Key::StorePublicKey), "k");
}

}  // namespace
