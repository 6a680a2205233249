/*
 * Reads settings text into one value for each key. Lines are cut as views into the caller's text,
 * and only an accepted value is copied out. The names table serves both directions: name() indexes
 * it by key, and parse() searches it and turns the index back into a key.
 */
#include "platform/Settings.h"

#include "core/utils/Trace.h"

namespace platform {

namespace {

// In the order of Settings::Key; an entry out of place would store its value under another key.
const char* const NAMES[Settings::KEY_COUNT] = {"analytics_endpoint",  "analytics_api_key",
                                                "store_public_key",    "social_app_id",
                                                "purchase_install_id", "play_install_id"};

// The carriage return counts as blank so that text with CRLF line ends reads the same.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The value part of a line; false when a quoted value is not closed or is
// followed by more than blanks.
bool readValue(std::string_view raw, std::string& out) {
    std::string_view v = trim(raw);
    // An empty value is accepted too: `name=` sets the empty text.
    if (v.empty() || v.front() != '"') {
        out.assign(v);
        return true;
    }
    // The first quote after the opening one closes the value, as there are no escapes: `"a"b"` is
    // refused because `b"` follows.
    const size_t close = v.find('"', 1);
    if (close == std::string_view::npos || !trim(v.substr(close + 1)).empty()) return false;
    out.assign(v.substr(1, close - 1));
    return true;
}

}  // namespace

const char* Settings::name(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_COUNT ? NAMES[i] : "";
}

Settings::Values Settings::parse(std::string_view text, std::string_view source) {
    Values values;
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;

        std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        // Split at the first `=`, so the value may contain more of them.
        const size_t eq = content.find('=');
        bool understood = false;
        if (eq != std::string_view::npos) {
            const std::string_view name = trim(content.substr(0, eq));
            for (std::size_t i = 0; i < KEY_COUNT; ++i) {
                if (name != NAMES[i]) continue;
                std::string value;
                // A value that cannot be read leaves an earlier one for the same name in place.
                if (readValue(content.substr(eq + 1), value)) {
                    values.set(static_cast<Key>(i), std::move(value));
                    understood = true;
                }
                break;
            }
        }
        // Only the number: the line may hold a secret, mistyped.
        if (!understood) TRACE("settings: ", source, " line ", number, " is not understood; skipped");
    }
    return values;
}

}  // namespace platform
