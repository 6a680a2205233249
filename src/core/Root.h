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

protected:
    Root() = default;
    void construct() override;
};

}  // namespace core
