// Sorting and emptying the lists (the FILE commands OrderLsts and ZeroMem).
#include <utility>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr Field kRecved{11, 16};

// Lets an index go along with its entry when lines p and q change places. The else matters: two
// separate tests would turn p into q and straight back again. An index of -1 matches neither and
// stays unset.
void swapIndex(int& idx, int p, int q) {
    if (idx == p)
        idx = q;
    else if (idx == q)
        idx = p;
}
}  // namespace

// Exchange sort by the RECVED stamp in columns 11 to 16: after pass p, line p holds the lowest
// stamp from there on. Entry 0 is left out, and equal stamps are not exchanged. Values kept beside
// a list must be swapped in the same step, or they would belong to another station.
void orderLists(Station& s) {
    auto& t = s.tab;
    auto& g = s.gfx();
    g.cls();
    g.print("Ordering LATEST list with latest last.");
    g.newline();
    for (int p = 1; p <= t.latestCount; ++p) {
        for (int q = p + 1; q <= t.latestCount; ++q) {
            if (kRecved.of(t.LatestList.line(q)) >= kRecved.of(t.LatestList.line(p))) continue;
            t.LatestList.swapLines(p, q);
            if (!s.cfg.dxMode) t.HeaderList.swapLines(p, q);
            for (int h = 0; h <= t.hourCount; ++h) std::swap(t.HeardLog[h][p], t.HeardLog[h][q]);
        }
    }
    g.print("Now ordering POSITS list with latest last.");
    g.newline();
    for (int p = 1; p <= t.positCount; ++p) {
        for (int q = p + 1; q <= t.positCount; ++q) {
            if (kRecved.of(t.PositList.line(q)) >= kRecved.of(t.PositList.line(p))) continue;
            t.PositList.swapLines(p, q);
            std::swap(t.positMarked[p], t.positMarked[q]);
            std::swap(t.positXmitTime[p], t.positXmitTime[q]);
            std::swap(t.positXmitInterval[p], t.positXmitInterval[q]);
            // The parsed numbers stay in their slots; swapping the slot numbers makes them follow
            // the lines.
            std::swap(t.positSlot[p], t.positSlot[q]);
            swapIndex(s.op.trackedIndex, p, q);
            swapIndex(s.op.alarmIndex, p, q);
        }
    }
}

// The counts bound these loops, so they are zeroed after the loops that use them.
void clearLists(Station& s) {
    auto& t = s.tab;
    for (int i = 1; i <= t.latestCount; ++i) {
        t.LatestList.edit(i, [](std::string& l) { l.assign(kLatestLen, ' '); });
        for (int h = 1; h <= t.hourCount; ++h) t.HeardLog[h][i] = 0;
    }
    t.latestCount = 0;
    for (int i = 1; i <= t.positCount; ++i) {
        t.PositList.edit(i, [](std::string& l) { l.assign(kPositLen, ' '); });
        notePositLine(t, i);
        t.positMarked[i] = 0;
    }
    t.positCount = 0;
    auto& mail = s.traffic.MailRing;
    for (int i = 1; i <= 23 && i < static_cast<int>(mail.size()); ++i) mail[i].clear();
    s.traffic.mailIndex = 0;
    s.op.trackedIndex = s.op.alarmIndex = -1;
    s.wx.wxShownIndex = -1;
    t.allCount = 0;
    t.hourCount = 0;
}

}  // namespace zolt
