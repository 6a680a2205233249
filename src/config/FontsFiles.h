#pragma once
// The font registry: makes the embedded fonts known to the text service at
// start-up. Texts ask for fonts by family name only: "HelveticaNeue" (the
// player-facing texts), "Times New Roman" (the tuning panels) and "Arial"
// (a text without a family) each get the embedded face that stands for it,
// and so do the embedded faces' own family names.

namespace config {

class FontsFiles {
public:
    // The families registered, besides the embedded faces' own.
    static constexpr const char* FAMILIES[] = {"HelveticaNeue", "Times New Roman", "Arial"};

    // Called once during start-up, before the first text exists. Without a
    // text service there is nothing to register with.
    static void init();
};

}  // namespace config
