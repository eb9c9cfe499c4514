// libFuzzer program for the direction-finder reader (built with ZOLT_FUZZ and clang).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zolt::fuzz::fuzzDirectionFinder(data, size);
}
