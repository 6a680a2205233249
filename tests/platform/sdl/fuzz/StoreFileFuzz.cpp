// libFuzzer entry point for the store's file reading.

#include "platform/sdl/fuzz/StoreFileCheck.h"
#include "support/FuzzEntry.h"

TOL_FUZZ_ENTRY(testing_support::checkStoreFile)
