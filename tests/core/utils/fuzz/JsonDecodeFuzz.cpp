// libFuzzer entry point for the record reader.

#include "core/utils/fuzz/JsonDecodeCheck.h"
#include "support/FuzzEntry.h"

TOL_FUZZ_ENTRY(testing_support::checkJsonDecode)
