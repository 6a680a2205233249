#pragma once
// One trace function for messages about something gone wrong.

#include <source_location>
#include <string>

namespace app::common {

class ErrorUtils {
public:
    // Writes the message as one trace line tagged with the caller's source
    // position.
    static void add(const std::string& message, std::source_location where = std::source_location::current());
};

}  // namespace app::common
