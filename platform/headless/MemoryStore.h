#pragma once
// The headless local store: texts kept in memory for the life of the object.
// It counts the writes it is asked for, and a test can make writes fail to
// see how the owners of records cope.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/Store.h"

namespace platform::headless {

class MemoryStore : public platform::Store {
public:
    std::optional<std::string> read(const std::string& store, const std::string& key) override;
    bool write(const std::string& store, const std::string& key, const std::string& text) override;

    // Writes asked for so far, failed ones included.
    int writeCount() const { return writes_; }
    // While set, every write fails and leaves the stored texts alone.
    void failWrites(bool fail) { fail_ = fail; }
    // Puts a text in place directly (no write counted), as a record left by
    // an earlier run.
    void put(const std::string& store, const std::string& key, const std::string& text) {
        data_[{store, key}] = text;
    }
    void clear() { data_.clear(); }

private:
    std::map<std::pair<std::string, std::string>, std::string> data_;
    int writes_ = 0;
    bool fail_ = false;
};

}  // namespace platform::headless
