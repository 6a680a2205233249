#pragma once
// The invariants of the timeline data, checked before anything is written.
// Each broken rule gives one message naming the source line.
//
// - Every builder is one of the program's list, defined once, and holds the
//   frames, items and labels that its line says.
// - Every item has a keyframe on the first frame of its range and none
//   outside it; rotation is 0 or 180; alpha lies in 0 to 1; the blend is
//   "normal" or "add"; an image index is a row of the image table; a text
//   item's colour is a decimal 24-bit value and its alignment a known one.
// - No two items of a builder share a depth on a frame.
// - Labels: one per frame at most, no text twice.
// - The builders present together hold no more than the totals, and exactly
//   the totals once all of them are present.
// - Every placed class is either one the program has or a stand-in.
// - The atlas table runs 0, 1, ...; the per-frame atlas lists name known
//   atlases once each, each non-empty list holds atlas 0, and together they
//   name every atlas.

#include <string>
#include <vector>

#include "tools/timelines/Timeline.h"

namespace tools::timelines {

class Checks {
public:
    static std::vector<std::string> run(const Book& book);
    // What the builders present hold together.
    static Totals count(const Book& book);
};

}  // namespace tools::timelines
