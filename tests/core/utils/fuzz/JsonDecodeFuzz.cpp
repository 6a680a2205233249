// libFuzzer entry point for the record reader.

#include "core/utils/fuzz/JsonDecodeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::checkJsonDecode(data, size);
    return 0;
}
