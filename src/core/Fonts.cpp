/*
 * Passes the start-up call on to the font registry.
 */
#include "core/Fonts.h"

#include "config/FontsFiles.h"

namespace core {

void Fonts::init() { config::FontsFiles::init(); }

}  // namespace core
