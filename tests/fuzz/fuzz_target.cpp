#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace zolt::fuzz {

std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

namespace {
bool throwing = false;
}

void throwWhenBroken(bool on) {
    throwing = on;
}

void require(bool ok, const char* what) {
    if (ok) return;
    if (throwing) throw InvariantBroken{what};
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace zolt::fuzz
