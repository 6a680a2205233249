#pragma once
// Sets an environment variable (or unsets it, for nothing) for the life of
// the object.

#include <cstdlib>
#include <optional>
#include <string>

namespace support {

class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        apply(value);
    }
    ~EnvOverride() { apply(saved_); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    void apply(const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name_, v->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace support
