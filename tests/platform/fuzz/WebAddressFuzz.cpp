// libFuzzer entry point for the address check.

#include "platform/fuzz/WebAddressCheck.h"
#include "support/FuzzEntry.h"

TOL_FUZZ_ENTRY(testing_support::checkWebAddress)
