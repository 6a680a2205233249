// Replays the record reader's fuzz corpus (and every single byte) through
// the fuzz target's check, so that each build runs it even without clang.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/utils/fuzz/JsonDecodeCheck.h"

namespace {

TEST(JsonDecodeCorpus, EveryEntryReadsWithoutFault) {
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(TOL_FUZZ_CORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        testing_support::checkJsonDecode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
        ++entries;
    }
    EXPECT_GT(entries, 5u);
    for (int b = 0; b < 256; ++b) {
        uint8_t bytes[] = {'{', static_cast<uint8_t>(b), '"', static_cast<uint8_t>(b), '}'};
        testing_support::checkJsonDecode(bytes, sizeof bytes);
    }
}

}  // namespace
