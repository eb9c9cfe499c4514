#pragma once
// The station tables: fixed capacity, created once, never resized. Every line is padded with
// spaces to its table's width; the operations in table_ops.h keep it so.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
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

  protected:
    std::array<std::string, N> slots_;
    std::array<uint8_t, N> order_;
};

// A LineTable that finds a line by its 10-character key through an index instead of reading
// every line. The table's own writes (set, edit) and moves keep the index. A line handed out
// for writing in place (the non-const operator[] and iterators) is read by every find until
// the table writes it again, so a find never answers from a text that has since changed.
template <size_t N>
class KeyedTable : public LineTable<N> {
    using Base = LineTable<N>;
    using Base::order_;
    using Base::slots_;
    static_assert(N < 255, "slot 255 means none");
    static constexpr uint8_t kNone = 255;
    static constexpr size_t kBuckets = 128;
    static constexpr size_t kWords = (N + 63) / 64;

  public:
    KeyedTable() {
        heads_.fill(kNone);
        next_.fill(kNone);
        bucketOf_.fill(kNone);
    }

    const std::string& operator[](size_t i) const { return slots_[order_[i]]; }
    // For writing the line in place; prefer set or edit, which keep the index exact.
    std::string& operator[](size_t i) {
        uint8_t slot = order_[i];
        loose_[slot / 64] |= uint64_t{1} << (slot % 64);
        return slots_[slot];
    }
    const std::string& line(size_t i) const { return slots_[order_[i]]; }

    // The line at index i becomes `text` (copied into the room the line already has).
    void set(size_t i, std::string_view text) {
        uint8_t slot = order_[i];
        slots_[slot].assign(text.data(), text.size());
        reindex(slot);
    }
    // Every line becomes `text`.
    void fill(std::string_view text) {
        for (size_t i = 0; i < N; ++i) set(i, text);
    }
    // The line at index i changed by `change(std::string&)`.
    template <typename Change>
    void edit(size_t i, Change&& change) {
        uint8_t slot = order_[i];
        change(slots_[slot]);
        reindex(slot);
    }

    // The first index in 0..last whose line begins with the key (the first 10 characters of
    // each, or the whole of a shorter one), -1 when there is none.
    int find(std::string_view key, int last) const {
        last = std::min(last, static_cast<int>(N) - 1);
        // Short and blank lines (the emptied ones) are in no chain: such a key is looked for
        // line by line.
        if (key.size() < 10 || blankKey(key.data())) {
            for (int p = 0; p <= last; ++p)
                if (keyMatch(slots_[order_[static_cast<size_t>(p)]], key)) return p;
            return -1;
        }
        // A matching slot's index is looked up in the order array: the moves of a full table
        // then touch only the order, and a match is rare enough (one, seldom two) to pay for it.
        int best = last + 1;
        auto consider = [&](size_t slot) {
            if (!keyMatch(slots_[slot], key)) return;
            int p = indexOfSlot(slot);
            if (p < best) best = p;
        };
        for (uint8_t slot = heads_[bucket(key.data())]; slot != kNone; slot = next_[slot])
            consider(slot);
        for (size_t w = 0; w < kWords; ++w) {
            for (uint64_t bits = loose_[w]; bits; bits &= bits - 1)
                consider(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
        }
        return best <= last ? best : -1;
    }

    // Lines handed out for writing in place and not written by the table since.
    int looseLines() const {
        int n = 0;
        for (uint64_t w : loose_) n += std::popcount(w);
        return n;
    }

    using Base::begin;
    using Base::end;
    // Iterating with the right to write hands out every line.
    auto begin() {
        loose_.fill(~uint64_t{0});
        return Base::begin();
    }
    auto end() { return Base::end(); }

  private:
    int indexOfSlot(size_t slot) const {
        const void* at = std::memchr(order_.data(), static_cast<int>(slot), N);
        return static_cast<int>(static_cast<const uint8_t*>(at) - order_.data());
    }
    static bool keyMatch(std::string_view line, std::string_view key) {
        if (line.size() >= 10 && key.size() >= 10)
            return std::memcmp(line.data(), key.data(), 10) == 0;
        return line.substr(0, std::min<size_t>(line.size(), 10)) ==
               key.substr(0, std::min<size_t>(key.size(), 10));
    }
    static bool blankKey(const char* key) { return std::memcmp(key, "          ", 10) == 0; }
    static size_t bucket(const char* key) {
        uint64_t a;
        uint16_t b;
        std::memcpy(&a, key, 8);
        std::memcpy(&b, key + 8, 2);
        uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (uint64_t{b} + 1) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h >> 57);
    }
    void unlink(uint8_t slot) {
        uint8_t b = bucketOf_[slot];
        if (b == kNone) return;
        uint8_t* at = &heads_[b];
        while (*at != slot) at = &next_[*at];
        *at = next_[slot];
        next_[slot] = kNone;
        bucketOf_[slot] = kNone;
    }
    void reindex(uint8_t slot) {
        unlink(slot);
        loose_[slot / 64] &= ~(uint64_t{1} << (slot % 64));
        const std::string& l = slots_[slot];
        if (l.size() < 10 || blankKey(l.data())) return;
        auto b = static_cast<uint8_t>(bucket(l.data()));
        next_[slot] = heads_[b];
        heads_[b] = slot;
        bucketOf_[slot] = b;
    }

    std::array<uint8_t, kBuckets> heads_;   // the first slot of each bucket's chain
    std::array<uint8_t, N> next_;           // the next slot in the same chain
    std::array<uint8_t, N> bucketOf_;       // the chain a slot is in
    std::array<uint64_t, kWords> loose_{};  // slots handed out for writing in place
};

struct Tables {
    KeyedTable<81> LatestList;
    LineTable<81> AllList;
    KeyedTable<81> PositList;
    LineTable<81> HeaderList;
    std::array<float, 81> positMarked{};
    std::array<double, 80> positXmitTime{};
    std::array<double, 80> positXmitInterval{};
    // What the map reads of each PositList line, kept in slots that stay where they are:
    // line i's are positNumberSlots[positSlot[i]], and the slot numbers move with the lines.
    std::array<PositNumbers, 81> positNumberSlots{};
    std::array<uint8_t, 81> positSlot = [] {
        std::array<uint8_t, 81> slots{};
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<uint8_t>(i);
        return slots;
    }();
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
