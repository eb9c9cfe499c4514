// The DX cluster and help fuzz entry points over their seed corpus and damaged copies of it,
// so that their invariants are checked by every test run, not only by a fuzzing run.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fuzz/seed_corpus.h"
#include "fuzz/fuzz_targets.h"

namespace zolt::fuzz {
namespace {

// As the fuzz program does: the first byte picks the reader.
int run(const std::string& bytes) {
    if (bytes.empty()) return 0;
    auto data = reinterpret_cast<const uint8_t*>(bytes.data()) + 1;
    size_t size = bytes.size() - 1;
    return (bytes[0] & 0x80) ? fuzzHelpInput(data, size) : fuzzDxClusterLines(data, size);
}

TEST(DxHelpFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    auto seeds = seedCorpus("dx_help");
    ASSERT_GE(seeds.size(), 6u);
    std::mt19937 rng(17);
    for (const auto& s : seeds) {
        EXPECT_EQ(run(s), 0);
        for (int i = 0; i < 30; ++i) {
            std::string m = s;
            for (int e = 1 + static_cast<int>(rng() % 6); e > 0 && m.size() > 1; --e) {
                size_t at = 1 + rng() % (m.size() - 1);
                if (rng() % 2)
                    m[at] = static_cast<char>(rng());
                else
                    m.erase(at, 1 + rng() % 16);
            }
            EXPECT_EQ(run(m), 0);
        }
    }
}

}  // namespace
}  // namespace zolt::fuzz
