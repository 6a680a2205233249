#pragma once
// Registers the embedded font with the text service at start-up.

namespace core {

class Fonts {
public:
    static void init();
};

}  // namespace core
