// PositList and its parallel values, which move with their lines.
#include <algorithm>
#include <cstring>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr std::string_view kTemplate = "@******/0000.00N/00000.00W/000/000";

void writePositTemplate(const Station& s, std::string_view key, std::string& line) {
    writeKeyedLine(line, key, s.op.rxStamp, kTemplate, kPositLen);
}

// The numbers of a new entry's line. Such lines differ only in their key and stamp, so all
// but what the stamp gives (its RECVED hours and the columns the numbers were read from) are
// those of any one of them, read once.
void noteTemplateNumbers(Tables& t, int index) {
    static const PositNumbers common = [] {
        std::string line;
        writeKeyedLine(line, "", "", kTemplate, kPositLen);
        return readPositNumbers(line);
    }();
    PositNumbers& n = t.positNumberSlots[t.positSlot[static_cast<size_t>(index)]];
    const std::string& line = t.PositList.line(static_cast<size_t>(index));
    n = common;
    n.recvedHours = stampHours(cols(line, 11, 16));
    std::memcpy(n.source.data(), line.data() + 10, n.source.size());
}
}  // namespace

std::string positTemplate(const Station& s, std::string_view key) {
    std::string line;
    writePositTemplate(s, key, line);
    return line;
}

void findPosit(Station& s, std::string_view key) {
    s.op.positIndex = s.tab.PositList.find(key, s.tab.positCount);
}

void addPosit(Station& s, std::string_view key) {
    auto& t = s.tab;
    if (++t.positCount >= kMaxStations + 1) {
        t.positCount = kMaxStations + 1;
        removePosit(s, 1);
    }
    int n = t.positCount;
    t.PositList.edit(n, [&](std::string& l) { writePositTemplate(s, key, l); });
    noteTemplateNumbers(t, n);
    t.positMarked[n] = 0;
    t.positXmitTime[n] = 0;
    t.positXmitInterval[n] = 8;
    s.op.positIndex = n;
}

void removePosit(Station& s, int k) {
    auto& t = s.tab;
    if (k < 1 || k > t.positCount) return;
    t.positCount--;
    t.PositList.rotateDown(k, t.positCount + 1);  // the last one is blanked below
    // The small values move as one block each (entries k+1..positCount+1 to k..positCount);
    // the numbers stay in their slots, and the dropped line's slot becomes the last line's.
    auto closeGap = [&](auto& values) {
        std::copy(values.begin() + k + 1, values.begin() + t.positCount + 2, values.begin() + k);
    };
    const uint8_t freed = t.positSlot[static_cast<size_t>(k)];
    closeGap(t.positMarked);
    closeGap(t.positXmitTime);
    closeGap(t.positXmitInterval);
    closeGap(t.positSlot);
    int last = t.positCount + 1;
    t.positSlot[static_cast<size_t>(last)] = freed;
    t.PositList.edit(last, [](std::string& l) { l.assign(kPositLen, ' '); });
    t.positNumberSlots[freed] = blankPositNumbers();
    t.positMarked[last] = 0;
    t.positXmitTime[last] = 0;
    t.positXmitInterval[last] = 8;
    for (int* idx : {&s.op.trackedIndex, &s.op.alarmIndex, &s.op.hookedIndex, &s.wx.wxShownIndex})
        if (*idx > k) --*idx;
}

}  // namespace zolt
