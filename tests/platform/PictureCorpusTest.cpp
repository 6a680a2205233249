// Replays the fuzz corpora of the downloaded-picture path and of the
// address check through their fuzz targets' checks, so that each build runs
// them even without clang.

#include <gtest/gtest.h>

#include "core/utils/TraceCapture.h"
#include "platform/fuzz/PictureDecodeCheck.h"
#include "platform/fuzz/WebAddressCheck.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(PictureDecodeCorpus, EveryEntryRunsWithoutFault) {
    testing_support::TraceCapture quiet;
    EXPECT_GT(support::replayCorpus(TOL_PICTURE_DECODE_CORPUS, testing_support::checkPictureDecode), 5u);
}

TEST(WebAddressCorpus, EveryEntryRunsWithoutFault) {
    EXPECT_GT(support::replayCorpus(TOL_WEB_ADDRESS_CORPUS, testing_support::checkWebAddress), 5u);
}

}  // namespace
