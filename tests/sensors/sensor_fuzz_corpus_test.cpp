// The NMEA and weather fuzz entry points over their seed corpora and over damaged copies of
// them, so that their invariants are checked by every test run, not only by a fuzzing run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/seed_corpus.h"

namespace zolt::fuzz {
namespace {

// One to four edits, often with a character the decoders look for.
std::string damaged(std::string m, std::mt19937& rng) {
    static const char kHotText[] = "$*,.\r\n\0NSEWAV0123456789ABCDEF#/_-";
    static const std::string kHot(kHotText, sizeof kHotText - 1);
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !m.empty(); ++e) {
        size_t at = rng() % m.size();
        char c = rng() % 3 ? kHot[rng() % kHot.size()] : static_cast<char>(rng());
        switch (rng() % 3) {
            case 0:
                m[at] = c;
                break;
            case 1:
                m.erase(at, 1 + rng() % 8);
                break;
            default:
                m.insert(at, 1, c);
        }
    }
    return m;
}

void runCorpus(const std::string& name, int (*target)(const uint8_t*, size_t), int copies) {
    auto seeds = seedCorpus(name);
    ASSERT_GE(seeds.size(), 5u);
    auto run = [&](const std::string& b) {
        return target(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    std::mt19937 rng(14);
    for (const auto& s : seeds) {
        EXPECT_EQ(run(s), 0);
        for (int i = 0; i < copies; ++i)
            EXPECT_EQ(run(damaged(s + seeds[rng() % seeds.size()], rng)), 0);
    }
}

TEST(SensorFuzzCorpus, NmeaSeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("nmea", fuzzNmea, 60);
}

TEST(SensorFuzzCorpus, WeatherSeedsAndTheirDamagedCopiesKeepTheInvariants) {
    runCorpus("weather", fuzzWeather, 60);
}

}  // namespace
}  // namespace zolt::fuzz
