// libFuzzer program for the saved digipeater paths (built with ZOLT_FUZZ and clang).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zolt::fuzz::fuzzSavedDigipath(data, size);
}
