// Replays the record reader's fuzz corpus (and every single byte) through
// the fuzz target's check, so that each build runs it even without clang.

#include <gtest/gtest.h>

#include "core/utils/fuzz/JsonDecodeCheck.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(JsonDecodeCorpus, EveryEntryReadsWithoutFault) {
    EXPECT_GT(support::replayCorpus(TOL_FUZZ_CORPUS, testing_support::checkJsonDecode), 5u);
    for (int b = 0; b < 256; ++b) {
        uint8_t bytes[] = {'{', static_cast<uint8_t>(b), '"', static_cast<uint8_t>(b), '}'};
        testing_support::checkJsonDecode(bytes, sizeof bytes);
    }
}

}  // namespace
