/*
 * Holds the list of registered targets, the check that aborts or throws, and the temporary folder
 * the harnesses work in.
 */
#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace zolt::fuzz {

std::vector<Target>& targets() {
    // Built on the first call, so registrations made during static initialisation in any file find
    // it ready.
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

ScratchFolder::ScratchFolder(const char* stem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    // mkdtemp writes the name it chose over the X's in tmpl.
    require(mkdtemp(tmpl.data()) != nullptr, "a scratch folder");
    path_ = tmpl;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zolt::fuzz
