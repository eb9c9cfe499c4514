#pragma once
// The station tables: fixed capacity, created once, never resized.
#include <array>
#include <cstdint>
#include <string>

namespace zolt {

constexpr int kLatestLen = 120;  // LatestList and AllList lines
constexpr int kPositLen = 80;    // PositList, HeaderList, ViewRing, TrackHistory lines

struct Tables {
    std::array<std::string, 81> LatestList;
    std::array<std::string, 81> AllList;
    std::array<std::string, 81> PositList;
    std::array<std::string, 81> HeaderList;
    std::array<float, 81> positMarked{};
    std::array<double, 80> positXmitTime{};
    std::array<double, 80> positXmitInterval{};
    std::array<std::array<int16_t, 80>, 26> HeardLog{};
    std::array<std::string, 25> ViewRing;
    std::array<std::string, 200> TrackHistory;
};

}  // namespace zolt
