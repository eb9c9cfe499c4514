// LatestList with its HeaderList lines and HEARD counts, which move with it.
#include "core/station.h"
#include "core/text.h"
#include "lists/table_ops.h"

namespace zolt {

namespace {
void moveLatest(Station& s, int to, int from) {
    auto& t = s.tab;
    t.LatestList[to] = t.LatestList[from];
    if (!s.cfg.dxMode) t.HeaderList[to] = t.HeaderList[from];
    for (int h = 1; h <= t.hourCount; ++h) t.HeardLog[h][to] = t.HeardLog[h][from];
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
        for (int i = 1; i <= kMaxStations; ++i) moveLatest(s, i, i + 1);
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
    for (int i = k; i < t.latestCount; ++i) moveLatest(s, i, i + 1);
    t.LatestList[t.latestCount].assign(kLatestLen, ' ');
    for (auto& slot : t.HeardLog) slot[t.latestCount] = 0;
    t.latestCount--;
}

}  // namespace zolt
