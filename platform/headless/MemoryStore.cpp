/*
 * Reads and writes texts in a map keyed by store and key name, both of which must pass
 * `isValidName`. A refused name reads as absent.
 */
#include "platform/headless/MemoryStore.h"

#include "core/utils/Trace.h"

namespace platform::headless {

std::optional<std::string> MemoryStore::read(const std::string& store, const std::string& key) {
    if (!isValidName(store) || !isValidName(key)) return std::nullopt;
    auto it = data_.find({store, key});
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::write(const std::string& store, const std::string& key,
                        const std::string& text) {
    ++writes_;
    if (!isValidName(store) || !isValidName(key)) {
        TRACE("store: refused name \"", store, "/", key, "\"");
        return false;
    }
    // Checked after the names, so a bad name is still traced while writes are set to fail.
    if (fail_) return false;
    data_[{store, key}] = text;
    return true;
}

}  // namespace platform::headless
