/*
 * Answers queries on the expanded data by plain scans in stored order, keeping no cache, so
 * results follow later changes to the lists.
 */
#include "tools/timelines/Timeline.h"

#include <algorithm>

namespace tools::timelines {

// Null before the first keyframe. With keyframes on 2 and 6, frame 5 gives the one on 2.
const Keyframe* Item::keyframeAt(int frame) const {
    const Keyframe* found = nullptr;
    for (const Keyframe& k : keyframes) {
        if (k.frame > frame) break;
        found = &k;
    }
    return found;
}

// Frames count from 0: an item whose last is 9 needs 10. An empty builder gives 0.
int Builder::frameCount() const {
    int n = 0;
    for (const Label& l : labels) n = std::max(n, l.frame + 1);
    for (const Item& i : items) n = std::max(n, i.last + 1);
    return n;
}

const Builder* Book::find(const std::string& name) const {
    for (const Builder& b : builders)
        if (b.name == name) return &b;
    return nullptr;
}

bool Book::listed(const std::string& name) const {
    for (const auto& [group, names] : groups)
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    return false;
}

}  // namespace tools::timelines
