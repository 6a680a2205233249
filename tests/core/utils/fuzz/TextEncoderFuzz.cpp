// libFuzzer entry point for the text packer.

#include "core/utils/fuzz/TextEncoderCheck.h"
#include "support/FuzzEntry.h"

TOL_FUZZ_ENTRY(testing_support::checkTextEncoder)
