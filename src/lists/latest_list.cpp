// LatestList with its HeaderList lines and HEARD counts, which move with it.
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

namespace {
// Entry `to` takes entry to + 1. The lines are swapped rather than copied; the caller gives
// the slot at the end of the shift its old text back (keepTail) or overwrites it.
void moveLatestDown(Station& s, int to) {
    auto& t = s.tab;
    t.LatestList[to].swap(t.LatestList[to + 1]);
    if (!s.cfg.dxMode) t.HeaderList[to].swap(t.HeaderList[to + 1]);
    for (int h = 1; h <= t.hourCount; ++h) t.HeardLog[h][to] = t.HeardLog[h][to + 1];
}

// After shifting entries first..last-1 down, slot `last` holds the first one's text; with
// copies it would still hold its own, which now sits one slot lower.
void keepTail(Station& s, int last, bool latestToo) {
    auto& t = s.tab;
    if (latestToo) t.LatestList[last] = t.LatestList[last - 1];
    if (!s.cfg.dxMode) t.HeaderList[last] = t.HeaderList[last - 1];
}
}  // namespace

void findLatest(Station& s, std::string_view key) {
    auto k = left(key, 10);
    s.op.latestIndex = -1;
    for (int i = 0; i <= s.tab.latestCount; ++i) {
        if (left(s.tab.LatestList[i], 10) == k) {
            s.op.latestIndex = i;
            return;
        }
    }
}

void addLatest(Station& s, std::string_view key, std::string_view origin) {
    auto& t = s.tab;
    if (++t.latestCount >= kMaxStations + 1) {
        t.latestCount = kMaxStations;
        for (int i = 1; i <= kMaxStations; ++i) moveLatestDown(s, i);
        keepTail(s, kMaxStations + 1, true);
    }
    int n = t.latestCount;
    bool dx = origin == "DX";
    t.LatestList[n] = padTo(
        stationKey(key) + padTo(s.op.rxStamp, 7) + (dx ? "DXcluster user" : "NEW"), kLatestLen);
    // The cells of slots beyond hourCount are zeroed too: a slot opened later starts clean.
    for (auto& slot : t.HeardLog) slot[n] = 0;
    if (!dx) s.tnc.logTag = "Add:";
    s.op.latestIndex = n;
}

void deleteLatest(Station& s) {
    auto& t = s.tab;
    int k = s.op.latestIndex;
    if (k < 1 || k > t.latestCount) return;
    for (int i = k; i < t.latestCount; ++i) moveLatestDown(s, i);
    if (k < t.latestCount) keepTail(s, t.latestCount, false);
    t.LatestList[t.latestCount].assign(kLatestLen, ' ');
    for (auto& slot : t.HeardLog) slot[t.latestCount] = 0;
    t.latestCount--;
}

}  // namespace zolt
