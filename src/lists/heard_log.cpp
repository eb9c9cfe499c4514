// The HEARD log: packets per station per hour for the last 23 hours.
#include "lists/table_ops.h"
#include "station/station.h"

namespace zolt {

// Column 0 of a slot holds its hour label, so index 0 is refused along with indexes past the row.
// A full cell stays at kHeardMax instead of wrapping.
void countHeard(Station& s, int index) {
    auto& t = s.tab;
    if (index < 1 || index >= static_cast<int>(t.HeardLog[0].size())) return;
    auto& cell = t.HeardLog[t.hourCount][index];
    if (cell < kHeardMax) ++cell;
}

void startHourSlot(Station& s, int hourOfDay) {
    auto& t = s.tab;
    ++t.hourCount;
    t.HeardLog[t.hourCount][0] = static_cast<int16_t>(hourOfDay);
    // With all slots taken, the oldest is dropped by moving the later ones down. The new hour
    // label was written before this, so it moves along with its row, and the count steps back to
    // match.
    if (t.hourCount > kMaxHourSlots) {
        int last = static_cast<int>(t.HeardLog.size()) - 1;
        for (int h = 1; h <= t.hourCount && h < last; ++h) {
            for (int i = 0; i <= t.latestCount; ++i) t.HeardLog[h][i] = t.HeardLog[h + 1][i];
        }
        for (int i = 0; i <= t.latestCount; ++i) t.HeardLog[t.hourCount][i] = 0;
        --t.hourCount;
    }
}

void startHourSlot(Station& s) {
    startHourSlot(s, s.io.clock().civil().hour);
}

int currentHourSlotLabel(const Station& s) {
    return s.tab.HeardLog[s.tab.hourCount][0];
}

}  // namespace zolt
