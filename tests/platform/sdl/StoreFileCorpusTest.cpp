// Replays the store's fuzz corpus through the fuzz target's check, so that
// each build runs it even without clang.

#include <gtest/gtest.h>

#include "core/utils/TraceCapture.h"
#include "platform/sdl/fuzz/StoreFileCheck.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(StoreFileCorpus, EveryEntryReadsWithoutFault) {
    testing_support::TraceCapture quiet;
    EXPECT_GT(support::replayCorpus(TOL_STORE_FILE_CORPUS, testing_support::checkStoreFile), 5u);
}

}  // namespace
