#pragma once
// The program's local store of texts, one text per key, kept between runs.
// Every call opens the store, does its work and closes it again; a text that
// `set` stored is there at the next start. Failures are not reported: the
// platform's store traces them, `get` falls back and `is` answers false.

#include <string>

namespace core::utils {

class DataUtils {
public:
    // Stores the text under the key, replacing the earlier text whole.
    static void set(const std::string& key, const std::string& text);
    // The text stored under the key, or the fallback when none is stored.
    static std::string get(const std::string& key, const std::string& fallback = "");
    // Whether a text is stored under the key. The text read is kept for a
    // `get` of the same key right after, which then does not read again.
    static bool is(const std::string& key);
    // Does nothing: stored keys are never removed.
    static void remove(const std::string& key);
};

}  // namespace core::utils
