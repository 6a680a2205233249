/*
 * Counts the journal lines that match a given line in full.
 */
#include "platform/DisplayJournal.h"

#include <algorithm>

namespace platform {

int DisplayJournal::count(const std::string& line) const {
    return int(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform
