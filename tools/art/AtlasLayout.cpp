/*
 * Turns a parsed catalogue into a table of atlas rectangles, indexed by picture number, and
 * gathers the reasons why a table fails the rules. Control starts in build, which gives up on
 * parse errors, then runs checkCatalogue so that later steps may use picture and atlas numbers as
 * vector positions. After that come checkFrames, one Packer run per atlas, the comparison with the
 * pins, and verify on the finished table. The steps share the errors list of the object being
 * built, and a non-empty list stops the work at two further points.
 */
#include "tools/art/AtlasLayout.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "tools/art/Packer.h"

namespace tools::art {

namespace {

std::string at(const Picture& p) { return "picture " + std::to_string(p.index) + " (line " + std::to_string(p.line) + ")"; }

}  // namespace

// Establishes that position equals number for atlases and pictures; checkFrames and build index by
// number without testing again.
void AtlasLayout::checkCatalogue(const Catalogue& c) {
    // The specs arrive sorted by index, so comparing with the position finds both holes and
    // repeats: 0, 2 fails at position 1, and 0, 1, 1 fails at position 2.
    for (size_t i = 0; i < c.atlases.size(); ++i)
        if (c.atlases[i].index != static_cast<int>(i))
            errors.push_back("atlases must be numbered 0 to " + std::to_string(c.atlases.size() - 1) + " once each");
    if (c.atlases.empty()) errors.push_back("the catalogue names no atlas");

    std::vector<int> count(c.atlases.size(), 0);
    for (size_t i = 0; i < c.pictures.size(); ++i) {
        const Picture& p = c.pictures[i];
        if (p.index != static_cast<int>(i)) {
            errors.push_back(at(p) + ": pictures must run 0, 1, 2... in order; expected " + std::to_string(i));
            // One missing or repeated number puts the following ones out of step as well, so only
            // the first is reported, and the counts and pins are left unchecked.
            return;
        }
        if (p.atlas < 0 || p.atlas >= static_cast<int>(c.atlases.size())) {
            errors.push_back(at(p) + ": no atlas " + std::to_string(p.atlas));
            continue;
        }
        const AtlasSpec& a = c.atlases[p.atlas];
        // An exact fit passes, since a picture may fill its whole sheet.
        if (p.width > a.width || p.height > a.height)
            errors.push_back(at(p) + ": larger than atlas " + std::to_string(a.index));
        ++count[p.atlas];
    }
    // Misnumbered atlases reach this loop too, so the index is tested before it is used on count.
    for (const AtlasSpec& a : c.atlases)
        if (a.index >= 0 && a.index < static_cast<int>(count.size()) && count[a.index] != a.regions)
            errors.push_back("atlas " + std::to_string(a.index) + " holds " + std::to_string(count[a.index]) +
                             " pictures, " + std::to_string(a.regions) + " wanted");
    for (const Pin& pin : c.pins)
        if (pin.index < 0 || pin.index >= static_cast<int>(c.pictures.size()))
            errors.push_back("pin on line " + std::to_string(pin.line) + " names no picture");
}

// Reduces each walk to its atlases in the order first met and compares that with the written list.
// Pictures on atlases 2, 0, 2, 1 give "2 1", which matches an expect list of "0 2 1" because atlas
// 0 is dropped on both sides.
void AtlasLayout::checkFrames(const Catalogue& c) {
    std::vector<bool> met(c.pictures.size(), false);
    for (const FrameWalk& f : c.frames) {
        std::vector<int> order;
        for (int i : f.walk) {
            if (i < 0 || i >= static_cast<int>(c.pictures.size())) {
                errors.push_back("frame " + std::to_string(f.frame) + " walks picture " + std::to_string(i) +
                                 ", which does not exist");
                continue;
            }
            met[i] = true;
            int a = c.pictures[i].atlas;
            if (a != 0 && std::find(order.begin(), order.end(), a) == order.end()) order.push_back(a);
        }
        std::vector<int> want;
        for (int a : f.expect)
            if (a != 0) want.push_back(a);
        if (order != want) {
            std::string got, exp;
            for (int a : order) got += " " + std::to_string(a);
            for (int a : want) exp += " " + std::to_string(a);
            errors.push_back("frame " + std::to_string(f.frame) + " meets atlases" + got + " but" + exp +
                             " are written (atlas 0 aside)");
        }
    }
    // Coverage is asked for only when the catalogue has frames; then every picture must occur in
    // at least one walk.
    if (!c.frames.empty())
        for (size_t i = 0; i < met.size(); ++i)
            if (!met[i]) errors.push_back(at(c.pictures[i]) + ": no frame walk meets it");
}

// Depends on nothing but its arguments. The atlases must stand in index order, because a region's
// atlas number is used as a position in them.
std::vector<std::string> AtlasLayout::verify(const std::vector<AtlasSpec>& atlases, const std::vector<Region>& regions) {
    std::vector<std::string> errs;
    const int G = Packer::GAP;
    std::map<int, std::vector<int>> byAtlas;
    for (size_t i = 0; i < regions.size(); ++i) byAtlas[regions[i].atlas].push_back(static_cast<int>(i));
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        if (!seen.insert({r.atlas, r.x, r.y, r.width, r.height}).second)
            errs.push_back("region " + std::to_string(i) + " repeats another row");
    }
    for (auto& [a, list] : byAtlas) {
        if (a < 0 || a >= static_cast<int>(atlases.size())) {
            errs.push_back("regions on unknown atlas " + std::to_string(a));
            continue;
        }
        const AtlasSpec& s = atlases[a];
        std::string name = "atlas " + std::to_string(a);
        bool whole = false;
        for (int i : list) {
            const Region& r = regions[i];
            if (r.width == s.width && r.height == s.height) whole = true;
        }
        // A whole-sheet picture touches the edges by nature, so the gap and corner rules are
        // skipped for its atlas.
        if (whole) {
            if (list.size() != 1) errs.push_back(name + ": a whole-sheet picture must stand alone");
            else if (regions[list[0]].x != 0 || regions[list[0]].y != 0)
                errs.push_back(name + ": the whole-sheet picture must stand at (0, 0)");
            continue;
        }
        bool corner = false;
        for (size_t p = 0; p < list.size(); ++p) {
            const Region& r = regions[list[p]];
            std::string rn = "region " + std::to_string(list[p]);
            if (r.x == G && r.y == G) corner = true;
            // With a gap of 3 on a sheet 64 wide, a region at x = 3 may be at most 58 wide, ending
            // at 61.
            if (r.x < G || r.y < G || r.x + r.width > s.width - G || r.y + r.height > s.height - G)
                errs.push_back(rn + " comes closer than " + std::to_string(G) + " pixels to the edge of " + name);
            for (size_t q = p + 1; q < list.size(); ++q) {
                const Region& o = regions[list[q]];
                // A gap along one axis is enough. A region at x = 3 and 10 wide lets its neighbour
                // start at x = 16 whatever their rows.
                bool apart = r.x + r.width + G <= o.x || o.x + o.width + G <= r.x || r.y + r.height + G <= o.y ||
                             o.y + o.height + G <= r.y;
                if (!apart)
                    errs.push_back(rn + " and region " + std::to_string(list[q]) + " stand closer than " +
                                   std::to_string(G) + " pixels on " + name);
            }
        }
        if (!list.empty() && !corner) errs.push_back(name + ": no region at (3, 3)");
    }
    return errs;
}

AtlasLayout AtlasLayout::build(const Catalogue& c) {
    AtlasLayout out;
    out.errors = c.errors;
    if (!out.errors.empty()) return out;
    out.checkCatalogue(c);
    if (!out.errors.empty()) return out;
    // Frame errors do not stop the packing, so atlases that do not fit are reported in the same
    // run.
    out.checkFrames(c);

    out.regions.assign(c.pictures.size(), Region{});
    // Points into the catalogue's own pins. If a picture is pinned twice the later pin goes to the
    // packer, and two differing places cannot both pass the comparison below.
    std::map<int, const Pin*> pins;
    for (const Pin& p : c.pins) pins[p.index] = &p;
    for (const AtlasSpec& a : c.atlases) {
        std::vector<Packer::Item> items;
        for (const Picture& p : c.pictures) {
            if (p.atlas != a.index) continue;
            Packer::Item it{p.index, p.width, p.height};
            auto pin = pins.find(p.index);
            if (pin != pins.end()) {
                it.pinned = true;
                it.x = pin->second->x;
                it.y = pin->second->y;
            }
            items.push_back(it);
        }
        // An atlas that wants 0 regions is legal and needs no packing.
        if (items.empty()) continue;
        auto placed = Packer::pack(a.width, a.height, items);
        if (!placed) {
            out.errors.push_back("atlas " + std::to_string(a.index) + ": its " + std::to_string(items.size()) +
                                 " pictures do not fit with 3-pixel gaps");
            continue;
        }
        for (const Packer::Place& pl : *placed) out.regions[pl.id] = {a.index, pl.x, pl.y, pl.width, pl.height};
    }
    // Regions of an atlas that failed to pack are still all zero, so checking them would only add
    // misleading messages.
    if (!out.errors.empty()) return out;
    for (const Pin& p : c.pins) {
        const Region& r = out.regions[p.index];
        if (r.x != p.x || r.y != p.y)
            out.errors.push_back("picture " + std::to_string(p.index) + " is pinned at (" + std::to_string(p.x) + ", " +
                                 std::to_string(p.y) + ")");
    }
    // The packer's result is measured afresh against the rules instead of being taken as given.
    for (const std::string& e : verify(c.atlases, out.regions)) out.errors.push_back(e);
    return out;
}

}  // namespace tools::art
