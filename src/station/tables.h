#pragma once
// The station tables: fixed capacity, created once, never resized. Every line is padded with
// spaces to its table's width; the operations in table_ops.h keep it so.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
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

// The lines of a table by index, 0..N-1. The texts stay in their slots; an order array says
// which slot holds the line at each index, so a full table drops its oldest line, and a
// removal closes its gap, by moving a few bytes of order instead of every line.
template <size_t N>
class LineTable {
    static_assert(N <= 256, "the order array holds one byte a slot");

  public:
    LineTable() {
        for (size_t i = 0; i < N; ++i) order_[i] = static_cast<uint8_t>(i);
    }

    std::string& operator[](size_t i) { return slots_[order_[i]]; }
    const std::string& operator[](size_t i) const { return slots_[order_[i]]; }
    static constexpr size_t size() { return N; }

    // Lines first+1..last each move down one index and the line at `first` goes to `last`.
    void rotateDown(int first, int last) {
        if (first < 0 || first >= last || last >= static_cast<int>(N)) return;
        uint8_t held = order_[static_cast<size_t>(first)];
        std::memmove(&order_[static_cast<size_t>(first)], &order_[static_cast<size_t>(first) + 1],
                     static_cast<size_t>(last - first));
        order_[static_cast<size_t>(last)] = held;
    }
    void swapLines(size_t a, size_t b) { std::swap(order_[a], order_[b]); }
    // The index of the line held at `line`, -1 when it is no line of this table.
    int indexOf(const std::string* line) const {
        auto before = std::less<const std::string*>();
        if (before(line, slots_.data()) || !before(line, slots_.data() + N)) return -1;
        const void* at = std::memchr(order_.data(), static_cast<int>(line - slots_.data()), N);
        return at ? static_cast<int>(static_cast<const uint8_t*>(at) - order_.data()) : -1;
    }

    template <typename T, typename Table>
    class Iter {
      public:
        Iter(Table* t, size_t i) : t_(t), i_(i) {}
        T& operator*() const { return (*t_)[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iter& o) const { return i_ != o.i_; }

      private:
        Table* t_;
        size_t i_;
    };
    Iter<std::string, LineTable> begin() { return {this, 0}; }
    Iter<std::string, LineTable> end() { return {this, N}; }
    Iter<const std::string, const LineTable> begin() const { return {this, 0}; }
    Iter<const std::string, const LineTable> end() const { return {this, N}; }

    friend bool operator==(const LineTable& a, const LineTable& b) {
        for (size_t i = 0; i < N; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

  private:
    std::array<std::string, N> slots_;
    std::array<uint8_t, N> order_;
};

struct Tables {
    LineTable<81> LatestList;
    LineTable<81> AllList;
    LineTable<81> PositList;
    LineTable<81> HeaderList;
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
