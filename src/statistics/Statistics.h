#pragma once
// The analytics wrapper: sends named events about what the player does to
// the analytics service through its bridge module. This is its unbound
// form: no bridge is ever bound, so every operation does nothing, answers
// false, and calls nothing back. Screens call the operations as they would
// on a bound wrapper.

#include <string>

#include "core/types/RefCounted.h"

namespace statistics {

class Statistics : public core::types::RefCounted {
public:
    // The bridge root object once bound; never, in this form.
    bool isBound() const { return false; }

    // "Loading_loaded", once bound: true when sent, false before that.
    bool loadingLoaded() { return false; }
    // "Loading_PlayBtnClicked".
    void loadingPlayBtnClicked() {}
    // "click_FacebookConnect" and "facebookConnect".
    void click_FacebookConnect() {}
    void facebookConnect() {}
    // "Level_up_" / "Level_down_" followed by the new level.
    void levelUp(int level) {}
    void levelDown(int level) {}
    // "coins_added_" followed by the product id.
    void coins_added(const std::string& id) {}
};

}  // namespace statistics
