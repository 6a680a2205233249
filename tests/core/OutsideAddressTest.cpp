// The one address check, as each of its users applies it: a link opened
// through LinkUtils (and the desktop opener behind it) and a picture
// downloaded by the image store. One table; every user accepts exactly the
// addresses the check accepts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ImageData.h"
#include "core/utils/LinkUtils.h"
#include "platform/MainQueue.h"
#include "platform/WebAddress.h"
#include "platform/headless/HeadlessHttp.h"
#include "platform/headless/RecordingLinkOpener.h"
#include "platform/sdl/DesktopLinkOpener.h"

namespace {

using core::ImageData;
using core::utils::LinkUtils;

struct Case {
    const char* what;
    std::string address;
    bool valid;
};

// The table is shared by reference among the tests below, so a new row is tried on each user of
// the check. Keep valid addresses distinct: the image store fetches a path once, so a repeated one
// would count 0 requests where the download test expects 1.
const std::vector<Case>& cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<Case> table = {
        {"plain http", "http://example.com/", true},
        {"https with a query", "https://example.com/page?a=1&b=2#top", true},
        {"scheme and host in capitals", "HTTPS://EXAMPLE.COM", true},
        {"no path", "https://example.com", true},
        {"port", "http://127.0.0.1:8080/p.png", true},
        {"user part", "https://user:pw@example.com/", true},
        {"IPv6 host", "http://[::1]:80/a", true},
        {"percent-encoded blank and letters", "https://example.com/a%20b/%D0%94%D0%BE%D0%BC", true},
        {"shell characters stay plain bytes", "https://example.com/a;$(id)`id`'q'\"r\"|&", true},
        {"underscore host", "https://my_host.example.com/", true},

        {"empty", "", false},
        {"scheme only", "https://", false},
        {"no host before the path", "https:///path", false},
        {"empty host after the user", "https://user@/x", false},
        {"empty host before the port", "https://:80/x", false},
        {"port not a number", "https://example.com:8a/", false},
        {"port too long", "https://example.com:123456/", false},
        {"file", "file:///etc/passwd", false},
        {"javascript", "javascript:alert(1)", false},
        {"ftp", "ftp://example.com/", false},
        {"mailto", "mailto:a@example.com", false},
        {"no slashes", "https:example.com", false},
        {"leading dash", "-https://example.com", false},
        {"leading blank", " https://example.com", false},
        {"blank inside (the link opener allowed it)", "https://example.com/a b", false},
        {"tab", "https://example.com/a\tb", false},
        {"line break", "https://exa\nmple.com", false},
        {"NUL", std::string("https://example.com/a\0b", 23), false},
        {"DEL", "https://example.com/\x7f", false},
        {"C1 control", "https://example.com/\xc2\x85", false},
        {"raw UTF-8 letters", "https://example.com/\xd0\x94\xd0\xbe\xd0\xbc", false},
        {"raw right-to-left override", "https://example.com/\xe2\x80\xaegpj.exe", false},
        {"raw byte above 0x7F, not UTF-8", "https://example.com/\xff", false},
        {"right-to-left override, percent-encoded", "https://example.com/%E2%80%AEgpj.exe", false},
        {"left-to-right mark, percent-encoded", "https://example.com/%e2%80%8e", false},
        {"isolate, percent-encoded", "https://example.com/%E2%81%A6x", false},
        {"Arabic letter mark, percent-encoded", "https://example.com/%D8%9C", false},
        {"raw host outside ASCII", "https://\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.com/", false},
        {"percent sign alone", "https://example.com/100%", false},
        {"percent form cut", "https://example.com/%4", false},
        {"percent form not hex", "https://example.com/%zz", false},
        {"backslash in the user part", "https://good.example\\@evil.example/", false},
        {"host with a bracket left open", "http://[::1/a", false},
        {"host with other characters", "https://exa!mple.com/", false},
    };
    return table;
}

TEST(OutsideAddress, TheCheckItself) {
    for (const Case& c : cases()) EXPECT_EQ(platform::WebAddress::isValid(c.address), c.valid) << c.what;
}

// Each row is judged three ways: by the predicate, by the result of `open`, and by how many links
// reached the recording opener.
TEST(OutsideAddress, LinksOpenExactlyTheValidOnes) {
    platform::headless::RecordingLinkOpener opener;
    // The opener lives on this test's stack, so the earlier one is kept and put back before the
    // test ends.
    auto* previous = platform::LinkOpener::install(&opener);
    for (const Case& c : cases()) {
        // Emptied for each row, so the count below is 1 or 0 for this address alone and not a
        // running total.
        opener.opened.clear();
        EXPECT_EQ(LinkUtils::isWebAddress(c.address), c.valid) << c.what;
        EXPECT_EQ(LinkUtils::open(c.address), c.valid) << c.what;
        EXPECT_EQ(opener.opened.size(), c.valid ? 1u : 0u) << c.what;
    }
    platform::LinkOpener::install(previous);

    // The desktop opener checks again on its own (it may be called without
    // LinkUtils); "true" stands in for the opener program.
    platform::sdl::DesktopLinkOpener desktop("true");
    // The program `true` ignores its arguments and exits with success, so the result turns on the
    // address and no browser is started.
    for (const Case& c : cases()) EXPECT_EQ(desktop.openLink(c.address), c.valid) << c.what;
}

TEST(OutsideAddress, DownloadsFetchExactlyTheValidOnes) {
    platform::headless::HeadlessHttp http;
    auto* previous = platform::Http::install(&http);
    // Paths remembered from an earlier test would not be fetched again, and their rows would count
    // 0 requests.
    ImageData::resetStatics();
    for (const Case& c : cases()) {
        http.requests.clear();
        // No waiter is needed, since the request itself is what counts. It is looked for right
        // after the call, with no drain between, so the store has to hand the address to the
        // transport before returning.
        ImageData::loadExternImage(c.address, nullptr);
        EXPECT_EQ(http.requests.size(), c.valid ? 1u : 0u) << c.what;
    }
    // Work still queued from the downloads runs here, while the store's records and the local
    // transport are both in place; only then is the store reset and the earlier transport put
    // back.
    platform::MainQueue::instance().drain();
    ImageData::resetStatics();
    platform::Http::install(previous);
}

}  // namespace
