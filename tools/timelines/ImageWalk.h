#pragma once
// The first-use walk of the image table. Image indices are given in the
// order in which this walk first meets each picture:
//
// 1. Through the frames of the root timeline (S_Model) from 0 up, and in each
//    frame through the items that begin on it, by ascending depth.
// 2. An image item meets its picture. A class item is passed over when the
//    walk has met its class before; otherwise the walk goes through all items
//    of the builder named after the class, ordered by first frame, then
//    depth, and into the classes they place.
// 3. A picture met for the first time must take the next free index.
//
// The atlases of the pictures met on a root frame, in the order first met,
// are that frame's atlas list (atlas 0, which every non-empty list holds,
// may stand anywhere in it).
//
// With only some builders present the walk is partial: a class whose builder
// is still missing leaves a gap, after which the next new picture only has to
// come after every one met before; the atlas lists are compared only for the
// root frames whose walk had no gap, and only when the atlas of every picture
// is known (from the picture catalogue).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/timelines/Timeline.h"

namespace tools::timelines {

class ImageWalk {
public:
    struct Result {
        std::vector<int> order;                        // pictures in the order first met
        std::map<int, std::vector<int>> frameAtlases;  // root frame -> atlases, complete frames only
        bool complete = false;                         // no gap anywhere
        std::vector<std::string> errors;
    };

    // `pictureAtlas` maps image index to atlas; empty when no catalogue is at hand.
    static Result run(const Book& book, const std::map<int, int>& pictureAtlas);

    // The catalogue against the image tables: one row per picture, atlases
    // that exist, and a row for every image item.
    static std::vector<std::string> checkCatalogue(const Book& book, const std::map<int, int>& pictureAtlas);

    // The image index -> atlas column of the picture catalogue: lines that
    // begin with "INDEX WIDTH HEIGHT ATLAS"; other lines are passed over.
    static std::map<int, int> readCatalogue(const std::string& text);
};

}  // namespace tools::timelines
