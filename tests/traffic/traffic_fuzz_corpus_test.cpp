// The traffic fuzz entry point over its seed corpus and over damaged copies of it, so that
// its invariants are checked by every test run, not only by a fuzzing run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/seed_corpus.h"

namespace zolt::fuzz {
namespace {

int run(const std::string& bytes) {
    return fuzzTrafficLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(TrafficFuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    auto seeds = seedCorpus("traffic_grid");
    ASSERT_GE(seeds.size(), 5u);
    std::mt19937 rng(16);
    for (const auto& s : seeds) {
        EXPECT_EQ(run(s), 0);
        for (int i = 0; i < 100; ++i) {
            std::string m = s + seeds[rng() % seeds.size()];
            for (int e = 1 + static_cast<int>(rng() % 4); e > 0 && !m.empty(); --e) {
                size_t at = rng() % m.size();
                if (rng() % 2)
                    m[at] = static_cast<char>(rng());
                else
                    m.erase(at, 1 + rng() % 8);
            }
            EXPECT_EQ(run(m), 0);
        }
    }
}

}  // namespace
}  // namespace zolt::fuzz
