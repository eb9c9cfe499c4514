// libFuzzer programs for the DX cluster lines and the help readers (built with ZOLT_FUZZ and
// clang): the first byte of an input picks the reader, the rest goes to it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zolt::fuzz::fuzzDxHelp(data, size);
}
