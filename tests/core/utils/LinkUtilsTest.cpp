/*
 * Checks which addresses LinkUtils::open passes on, and that they arrive unchanged. A recording
 * opener takes the place of the installed one during each test, so the tests see both the returned
 * flag and the addresses handed over.
 */
#include "core/utils/LinkUtils.h"

#include <gtest/gtest.h>

#include "platform/headless/RecordingLinkOpener.h"

namespace {

using core::utils::LinkUtils;

class LinkUtilsTest : public ::testing::Test {
protected:
    // install returns the opener it replaces, which TearDown needs to put back.
    void SetUp() override { old_ = platform::LinkOpener::install(&opener); }
    void TearDown() override { platform::LinkOpener::install(old_); }
    platform::headless::RecordingLinkOpener opener;

private:
    platform::LinkOpener* old_ = nullptr;
};

TEST_F(LinkUtilsTest, OpensOnlyHttpAndHttpsAddresses) {
    // The scheme may be in capitals, but it must start the text, be followed by "://" and have
    // something after that; a line feed inside also refuses the address.
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://example.com/", true},
        {"https://example.com/page?a=1&b=2", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:a@example.com", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https:example.com", false},
        {"https://exa\nmple.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        EXPECT_EQ(LinkUtils::open(c.address), c.opened) << c.address;
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
}

TEST_F(LinkUtilsTest, HandsTheAddressOverWhole) {
    const std::string address = "https://example.com/a%20b;$(touch${IFS}x)&c='d'|e`f`\"g\"";
    EXPECT_TRUE(LinkUtils::open(address));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], address);
}

TEST_F(LinkUtilsTest, ReportsAFailedOpener) {
    opener.result = false;
    EXPECT_FALSE(LinkUtils::open("https://example.com"));
    // Without an installed opener the call reports failure too.
    platform::LinkOpener::install(nullptr);
    EXPECT_FALSE(LinkUtils::open("https://example.com"));
}

}  // namespace
