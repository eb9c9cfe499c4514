#pragma once
// The station tables: fixed capacity, created once, never resized. Every line is padded with
// spaces to its table's width; the operations in table_ops.h keep it so.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "station/posit_numbers.h"

namespace zolt {

constexpr int kLatestLen = 120;  // LatestList and AllList lines
constexpr int kPositLen = 80;    // PositList, HeaderList, ViewRing, TrackHistory lines

constexpr int kMaxStations = 78;  // LatestList and PositList entries 1..78
constexpr int kMaxAll = 79;       // AllList lines 1..79
constexpr int kViewSlots = 21;    // ViewRing slots 0..20 form the ring
constexpr int kMaxHourSlots = 23;
constexpr int kHeardMax = 99;
constexpr int kTrackFlushAt = 198;

// Lines first+1..last each move down one slot and the line at `first` goes to `last`: moved, not
// copied, so a full table drops its oldest line without copying the text of the others.
template <size_t N>
void rotateLinesDown(std::array<std::string, N>& lines, int first, int last) {
    if (first >= last) return;
    std::string held = std::move(lines[static_cast<size_t>(first)]);
    for (int i = first; i < last; ++i)
        lines[static_cast<size_t>(i)] = std::move(lines[static_cast<size_t>(i + 1)]);
    lines[static_cast<size_t>(last)] = std::move(held);
}

struct Tables {
    std::array<std::string, 81> LatestList;
    std::array<std::string, 81> AllList;
    std::array<std::string, 81> PositList;
    std::array<std::string, 81> HeaderList;
    std::array<float, 81> positMarked{};
    std::array<double, 80> positXmitTime{};
    std::array<double, 80> positXmitInterval{};
    // What the map reads of each PositList line, moved with it like the values above.
    std::array<PositNumbers, 81> positNumbers{};
    // HeardLog[hour slot][LatestList index]; station 0 of a slot holds the hour it began.
    std::array<std::array<int16_t, 80>, 26> HeardLog{};
    std::array<std::string, 25> ViewRing;
    std::array<std::string, 200> TrackHistory;

    int latestCount = 0;
    int positCount = 0;
    int allCount = 0;
    int hourCount = 0;
    int viewNext = 0;
    // TrackHistory lines 1..trackCount in use; the beacon log's flush empties it.
    int trackCount = 0;
    // The second-to-last AllList line at the last beacon-log write (kept by the beacon log).
    std::string logMark;
};

}  // namespace zolt
