#pragma once
// The single root node of the scene graph: the application root, built the
// engine's way. Its construction attaches its display to the window, makes
// it the engine's root, names it "root", builds the root timeline, runs the
// application root's construction and finally makes it the root of its own
// tree, which sends it "added_TO_ROOT".

#include "config/BaseRoot.h"

namespace core {

class Root : public config::BaseRoot {
    TOL_NODE_CLASS(Root)

public:
    // Shows the root's container in the window on the back end in force:
    // on the GPU layer below the GPU root ("addInRoot"); otherwise inside
    // the window container (the window's fit), which joins the window (on
    // the native display list, the list's stage). Run by the construction,
    // and again after a change of back end.
    void attachDisplay();

protected:
    Root() = default;
    void construct() override;
};

}  // namespace core
