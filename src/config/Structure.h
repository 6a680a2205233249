#pragma once
// STAND-IN for the generated timeline builders. The content pipeline writes
// the real `Structure` into the build tree; until then this one builds only
// what start-up needs of the root timeline: its 43 frames and the labels
// "first" (1), "lobby" (20) and "game" (41). It goes when the generated one
// lands.

namespace config {

class BaseRoot;

class Structure {
public:
    static void S_Model(BaseRoot* node);
};

}  // namespace config
