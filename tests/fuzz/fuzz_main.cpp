// The libFuzzer entry of a fuzz program: the one target linked into it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zolt::fuzz::Entry run = [] {
        zolt::fuzz::require(zolt::fuzz::targets().size() == 1, "one target per fuzz program");
        return zolt::fuzz::targets().front().run;
    }();
    run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
