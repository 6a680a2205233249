#pragma once
// Settings for tests: the values a test sets, every other one unset.

#include <string>

#include "platform/Settings.h"

namespace platform::headless {

class FixedSettings : public platform::Settings {
public:
    FixedSettings() = default;
    explicit FixedSettings(const Values& values) : values_(values) {}

    std::string get(Key key) const override { return values_.get(key); }
    void set(Key key, std::string value) { values_.set(key, std::move(value)); }

private:
    Values values_;
};

}  // namespace platform::headless
