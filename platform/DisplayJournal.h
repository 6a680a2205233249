#pragma once
// The calls made on a recording display list, one line each, in order:
// "new container #3", "#3 x 10", "#1 add #3", "#1 index #3 0",
// "#3 mask 0 0 640 1136", "#4 text Hello", "present". Every setter call is
// written, also one that changes nothing, so tests see what the engine
// wrote and when.

#include <string>
#include <vector>

#include "core/types/RefCounted.h"

namespace platform {

class DisplayJournal : public core::types::RefCounted {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // How many lines equal `line`.
    int count(const std::string& line) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace platform
