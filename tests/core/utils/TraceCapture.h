#pragma once
// Collects the trace lines written while it lives, in place of the usual
// output.

#include <string>
#include <vector>

#include "core/utils/Trace.h"

namespace testing_support {

class TraceCapture {
public:
    TraceCapture() : saved_(core::utils::Trace::sink()) {
        core::utils::Trace::sink() = [this](const std::string& line) { lines.push_back(line); };
    }
    ~TraceCapture() { core::utils::Trace::sink() = saved_; }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Lines holding the fragment.
    size_t count(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;

private:
    core::utils::Trace::Sink saved_;
};

}  // namespace testing_support
