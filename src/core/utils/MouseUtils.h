#pragma once
// The pointer cursor's shape.

namespace core::utils {

class MouseUtils {
public:
    static constexpr const char* CURSOR_DEFAULT = "auto";
    static constexpr const char* CURSOR_POINTER = "button";

    // Sets the platform's pointer cursor to the named shape; nothing without
    // an input service.
    static void setCursor(const char* name);
};

}  // namespace core::utils
