// Every fuzz target over its seed corpus and over damaged copies of the seeds: the readers'
// invariants are checked by every test run, and an input that once broke one (kept in the
// corpus) stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace zolt::fuzz {
namespace {

namespace fs = std::filesystem;

struct Seed {
    std::string name, bytes;
};

std::vector<Seed> corpus(const std::string& target) {
    std::vector<Seed> seeds;
    auto dir = fs::path(ZOLT_SOURCE_DIR) / "tests/fuzz/corpus" / target;
    if (!fs::is_directory(dir)) return seeds;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back({e.path().filename().string(), ss.str()});
    }
    std::sort(seeds.begin(), seeds.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return seeds;
}

// One to four edits of the seed joined to another: a byte replaced, bits flipped, a run
// deleted, a line end or a byte the readers look for inserted.
std::string damaged(const std::vector<Seed>& seeds, size_t i, std::mt19937& rng) {
    static const std::string kHot("\r\n,:>*!/#$@_;\"\0\xc0\xdb\xff", 18);
    std::string m = seeds[i].bytes + seeds[rng() % seeds.size()].bytes;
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
                m.insert(at, 1, kHot[rng() % kHot.size()]);
                break;
            default:
                m[at] = static_cast<char>(m[at] ^ (1 << (rng() % 8)));
        }
    }
    return m;
}

// The bytes as a C string literal, to paste into a regression test.
std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// Targets by name in the test's messages.
void PrintTo(const Target& t, std::ostream* os) {
    *os << t.name;
}

namespace {

class FuzzCorpus : public ::testing::TestWithParam<Target> {
  protected:
    void SetUp() override { throwWhenBroken(true); }
    void TearDown() override { throwWhenBroken(false); }
    void expectKept(const std::string& what, const std::string& bytes) {
        try {
            GetParam().run(bytes);
        } catch (const InvariantBroken& b) {
            ADD_FAILURE() << what << ": " << b.what << "\n  input \"" << shown(bytes) << "\"";
        }
    }
};

TEST_P(FuzzCorpus, SeedsAndTheirDamagedCopiesKeepTheInvariants) {
    auto seeds = corpus(GetParam().name);
    ASSERT_GE(seeds.size(), 3u) << "tests/fuzz/corpus/" << GetParam().name;
    std::mt19937 rng(20);
    size_t copies = std::max<size_t>(20, 1500 / seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        expectKept("seed " + seeds[i].name, seeds[i].bytes);
        for (size_t c = 0; c < copies && !HasFailure(); ++c)
            expectKept("damaged " + seeds[i].name, damaged(seeds, i, rng));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt::fuzz
