#include "core/Fonts.h"

namespace core {

void Fonts::init() {
    // The generated font registry (FontsFiles::init) registers the one
    // embedded font here once the content pipeline provides it.
}

}  // namespace core
