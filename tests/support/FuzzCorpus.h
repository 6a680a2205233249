#pragma once
// Replays a fuzz target's seed corpus through its check in a plain test, so
// that every build runs it, with or without clang.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace support {

// Calls `check(data, size)` on every file of the folder; returns how many.
template <class Check>
size_t replayCorpus(const std::filesystem::path& folder, Check check) {
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++entries;
    }
    return entries;
}

}  // namespace support
