#pragma once
// The local key/value store: named stores of texts that outlive the program.
// A store is opened, used and closed within each call; an implementation
// keeps every value it accepted across runs. Names (of stores and keys) are
// letters, digits and "_" only; other names are refused.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Service.h"

namespace platform {

class Store : public Service<Store> {
public:
    // The text stored under the key, or nothing when none is stored (or the
    // name is refused, or what is stored cannot be read back whole).
    virtual std::optional<std::string> read(const std::string& store, const std::string& key) = 0;
    // Stores the text under the key, replacing the earlier one whole. False
    // when it could not be stored; the earlier text then stays as it was.
    virtual bool write(const std::string& store, const std::string& key,
                       const std::string& text) = 0;

    // Whether the name may serve as a store or key name: not empty, made of
    // ASCII letters, digits and "_" only.
    static bool isValidName(std::string_view name) {
        if (name.empty()) return false;
        for (char c : name) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace platform
