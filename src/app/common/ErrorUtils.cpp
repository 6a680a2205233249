/*
 * Passes a message to the trace at once, with nothing stored or filtered.
 */
#include "app/common/ErrorUtils.h"

#include "core/utils/Trace.h"

namespace app::common {

void ErrorUtils::add(const std::string& message, std::source_location where) {
    core::utils::Trace::write(where.file_name(), static_cast<int>(where.line()), message);
}

}  // namespace app::common
