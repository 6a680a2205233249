#pragma once
// The libFuzzer entry points of a fuzz target around one check:
//   TOL_FUZZ_ENTRY(testing_support::checkSomething)
// Trace lines are dropped while it runs (damaged input traces on every run).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/utils/Trace.h"

#define TOL_FUZZ_ENTRY(check)                                                          \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                               \
        ::core::utils::Trace::sink() = [](const std::string&) {};                      \
        return 0;                                                                      \
    }                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {          \
        check(data, size);                                                             \
        return 0;                                                                      \
    }
