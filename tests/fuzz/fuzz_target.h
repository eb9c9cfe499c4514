#pragma once
// A fuzz target takes any bytes, feeds them to one reader of outside input the way the
// program does, and aborts (through require) only when an invariant of that reader breaks.
// Each tests/fuzz/<name>_fuzz.cpp defines one with ZOLT_FUZZ_TARGET(name) and has its seeds
// in tests/fuzz/corpus/<name>/. The fuzz build makes a libFuzzer program of each; the corpus
// test of the ordinary builds runs every target over its seeds and damaged copies of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zolt::fuzz {

using Entry = void (*)(std::string_view bytes);

struct Target {
    const char* name;
    Entry run;
};

// Every target linked into the program, in no particular order.
std::vector<Target>& targets();

struct Registration {
    Registration(const char* name, Entry run) { targets().push_back({name, run}); }
};

// Aborts with the invariant's text when it does not hold, so that libFuzzer keeps the input
// that broke it; a test that runs the targets itself may have it throw instead.
void require(bool ok, const char* what);
struct InvariantBroken {
    const char* what;
};
void throwWhenBroken(bool on);

// A folder of its own under the temporary directory (TMPDIR when set), removed again when the
// program ends normally. The readers write their files there many times a second, so run.sh
// points TMPDIR at a memory file system.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* stem);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace zolt::fuzz

#define ZOLT_FUZZ_TARGET(name)                                                                   \
    static void zoltFuzz_##name(std::string_view bytes);                                         \
    static const ::zolt::fuzz::Registration zoltFuzzRegistration_##name{#name, zoltFuzz_##name}; \
    static void zoltFuzz_##name(std::string_view bytes)
