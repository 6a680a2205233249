/*
 * Creates the table empty but not null, before main runs.
 */
#include "config/TextTranslation.h"

namespace config {

core::types::Ref<core::types::Object> TextTranslation::list = core::types::make<core::types::Object>();

}  // namespace config
