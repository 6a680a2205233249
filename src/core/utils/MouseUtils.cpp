/*
 * Forwards the cursor name to the current input service, if any.
 */
#include "core/utils/MouseUtils.h"

#include "platform/Input.h"

namespace core::utils {

void MouseUtils::setCursor(const char* name) {
    if (platform::Input* in = platform::Input::current()) in->setCursor(name);
}

}  // namespace core::utils
