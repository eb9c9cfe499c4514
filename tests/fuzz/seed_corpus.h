#pragma once
// The seed files of a fuzz corpus (tests/fuzz/corpus/NAME), for the tests that run the entry
// points over them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zolt::fuzz {

inline std::vector<std::string> seedCorpus(const std::string& name) {
    std::vector<std::string> seeds;
    auto dir = std::filesystem::path(ZOLT_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    return seeds;
}

}  // namespace zolt::fuzz
