#pragma once
// The translation table of the text fields: from a text as a builder or the
// code gives it ("%" places included) to a map from language to the wording
// in that language. The program sets no language and the table has no rows,
// so every text shows as it is given.

#include "core/types/Object.h"

namespace config {

class TextTranslation {
public:
    static core::types::Ref<core::types::Object> list;
};

}  // namespace config
