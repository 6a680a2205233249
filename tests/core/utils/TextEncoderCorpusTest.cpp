// Replays the text packer's fuzz corpus through the fuzz target's check, so
// that each build runs it even without clang.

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
