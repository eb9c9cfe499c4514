#pragma once
// Runs a fuzz entry point over its seed corpus and over damaged copies of each seed (bytes
// changed, cut out, spliced from another seed, line ends and frame marks put in), so that its
// invariants are checked by every test run, not only by a fuzzing run.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/seed_corpus.h"

namespace zolt::fuzz {

using Entry = int (*)(const uint8_t*, size_t);

// `marks` are the bytes worth inserting for this reader (frame ends, line ends).
inline void runCorpus(const std::string& name, Entry entry, size_t minSeeds, int copies,
                      unsigned seed, const std::string& marks) {
    auto seeds = seedCorpus(name);
    ASSERT_GE(seeds.size(), minSeeds);
    auto run = [&](const std::string& b) {
        return entry(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    std::mt19937 rng(seed);
    for (const auto& s : seeds) {
        EXPECT_EQ(run(s), 0);
        for (int i = 0; i < copies; ++i) {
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
                        m.insert(at, 1, marks[rng() % marks.size()]);
                        break;
                    default:
                        m[at] = static_cast<char>(m[at] ^ (1 << (rng() % 8)));
                }
            }
            EXPECT_EQ(run(m), 0);
        }
    }
}

}  // namespace zolt::fuzz
