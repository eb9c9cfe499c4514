// LatestList with its HeaderList lines and HEARD counts, which move with it.
#include <algorithm>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

namespace {
// Entries first..last-1 take the entry after each. The lines are moved rather than copied;
// the caller gives the slot at the end of the shift its old text back (keepTail) or
// overwrites it. Each hour slot's counts move as one block.
void moveLatestDown(Station& s, int first, int last) {
    auto& t = s.tab;
    if (first >= last) return;
    t.LatestList.rotateDown(first, last);
    if (!s.cfg.dxMode) t.HeaderList.rotateDown(first, last);
    for (int h = 1; h <= t.hourCount; ++h) {
        auto& slot = t.HeardLog[h];
        std::copy(slot.begin() + first + 1, slot.begin() + last + 1, slot.begin() + first);
    }
}

// After shifting entries first..last-1 down, slot `last` holds the first one's text; with
// copies it would still hold its own, which now sits one slot lower.
void keepTail(Station& s, int last, bool latestToo) {
    auto& t = s.tab;
    if (latestToo) t.LatestList.set(last, t.LatestList.line(last - 1));
    if (!s.cfg.dxMode) t.HeaderList[last] = t.HeaderList[last - 1];
}
}  // namespace

void findLatest(Station& s, std::string_view key) {
    s.op.latestIndex = s.tab.LatestList.find(key, s.tab.latestCount);
}

void addLatest(Station& s, std::string_view key, std::string_view origin) {
    auto& t = s.tab;
    if (++t.latestCount >= kMaxStations + 1) {
        // Station 1 gives way: the lines after it move down one, and the line after the last
        // keeps its text. Station 1's own line takes the last place, where the new station is
        // written over it, so no line's text is copied.
        t.latestCount = kMaxStations;
        t.LatestList.rotateDown(1, kMaxStations);
        if (!s.cfg.dxMode) {
            t.HeaderList.rotateDown(1, kMaxStations);
            t.HeaderList[kMaxStations] = t.HeaderList[kMaxStations + 1];
        }
        for (int h = 1; h <= t.hourCount; ++h) {
            auto& slot = t.HeardLog[h];
            std::copy(slot.begin() + 2, slot.begin() + kMaxStations + 2, slot.begin() + 1);
        }
    }
    int n = t.latestCount;
    bool dx = origin == "DX";
    t.LatestList.edit(n, [&](std::string& l) {
        writeKeyedLine(l, key, s.op.rxStamp, dx ? "DXcluster user" : "NEW", kLatestLen);
    });
    // The cells of slots beyond hourCount are zeroed too: a slot opened later starts clean.
    for (auto& slot : t.HeardLog) slot[n] = 0;
    if (!dx) s.tnc.logTag = "Add:";
    s.op.latestIndex = n;
}

void deleteLatest(Station& s) {
    auto& t = s.tab;
    int k = s.op.latestIndex;
    if (k < 1 || k > t.latestCount) return;
    moveLatestDown(s, k, t.latestCount);
    if (k < t.latestCount) keepTail(s, t.latestCount, false);
    t.LatestList.edit(t.latestCount, [](std::string& l) { l.assign(kLatestLen, ' '); });
    for (auto& slot : t.HeardLog) slot[t.latestCount] = 0;
    t.latestCount--;
}

}  // namespace zolt
