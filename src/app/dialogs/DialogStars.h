#pragma once
// The result of the last match, left by the match screen for the lobby's
// stars dialog: won (1) or lost (0), and whether before the clock ran out.

#include "core/utils/Static.h"

namespace app::dialogs {

class DialogStars {
public:
    static inline core::utils::Static<int> WIN{0};
    static inline core::utils::Static<bool> KNOCKOUT{false};
};

}  // namespace app::dialogs
