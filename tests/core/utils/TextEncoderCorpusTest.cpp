// Replays the text packer's fuzz corpus through the fuzz target's check, so
// that each build runs it even without clang.

// GCC 12 takes a string moved inside a value's variant for one that may be
// unset (the sanitizer build runs this test clean).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include "core/utils/fuzz/TextEncoderCheck.h"
#include "core/utils/TraceCapture.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(TextEncoderCorpus, EveryEntryRunsWithoutFault) {
    testing_support::TraceCapture quiet;
    EXPECT_GT(support::replayCorpus(TOL_TEXT_ENCODER_CORPUS, testing_support::checkTextEncoder), 5u);
}

}  // namespace
