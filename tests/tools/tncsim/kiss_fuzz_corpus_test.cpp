// The KISS fuzz entry point over its seed corpus and over damaged copies of it, so that its
// invariants are checked by every test run, not only by a fuzzing run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/seed_corpus.h"

namespace zolt::fuzz {
namespace {

int run(const std::string& bytes) {
    return fuzzKissAx25(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(KissFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    auto seeds = seedCorpus("kiss_ax25");
    ASSERT_GE(seeds.size(), 10u);
    std::mt19937 rng(18);
    for (const auto& s : seeds) {
        EXPECT_EQ(run(s), 0);
        for (int i = 0; i < 300; ++i) {
            std::string m = s + seeds[rng() % seeds.size()];
            int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits && !m.empty(); ++e) {
                size_t at = rng() % m.size();
                switch (rng() % 4) {
                    case 0:
                        m[at] = static_cast<char>(rng());
                        break;
                    case 1:
                        m.erase(at, 1 + rng() % 8);
                        break;
                    case 2:
                        m.insert(at, 1, static_cast<char>(0xC0 + rng() % 2 * 0x1B));
                        break;
                    default:
                        m[at] = static_cast<char>(m[at] ^ (1 << (rng() % 8)));
                }
            }
            EXPECT_EQ(run(m), 0);
        }
    }
}

}  // namespace
}  // namespace zolt::fuzz
