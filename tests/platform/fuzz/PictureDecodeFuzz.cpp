// libFuzzer entry point for the downloaded-picture decoders.

#include "platform/fuzz/PictureDecodeCheck.h"
#include "support/FuzzEntry.h"

TOL_FUZZ_ENTRY(testing_support::checkPictureDecode)
