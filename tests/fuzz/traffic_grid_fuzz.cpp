// libFuzzer program for the bulletin, mail, query and grid-square readers (built with
// ZOLT_FUZZ and clang).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zolt::fuzz::fuzzTrafficLines(data, size);
}
