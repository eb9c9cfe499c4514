#include "objects/net_control.h"

#include <utility>

#include "forms/number_form.h"
#include "forms/text.h"
#include "objects/object_uplink.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

bool netControlActive(const Station& s) {
    return s.objects.netconIndex != 0;
}

void netControlStep(Station& s) {
    auto& o = s.objects;
    const auto& t = s.tab;
    if (!elapsed(s.now(), o.netconLastTime, o.netconPeriod)) return;
    int n = t.positCount;
    int start = o.netconIndex + 1 > n ? 1 : o.netconIndex + 1;
    // The search goes round the list once, so every object gets its turn.
    for (int k = 0; k < n; ++k) {
        int i = (start - 1 + k) % n + 1;
        if (mid(t.PositList[i], 18, 1) != "*") continue;
        o.netconIndex = i;
        // Sent as if it were uplinked, at once and without touching any schedule.
        std::string key = std::exchange(s.op.lastKey, "X");
        transmitObject(s, i, '+');
        s.op.lastKey = key;
        break;
    }
    o.netconLastTime = s.now();
}

void toggleNetcon(Station& s) {
    auto& o = s.objects;
    if (o.netconIndex != 0) {
        o.netconIndex = 0;
        s.gfx().printAt(24, 1, spaces(79));
        return;
    }
    // Nothing typed is a period of 0: an object at every periodic pass.
    double period = valueOf(askLine(s, "Enter cycle period", 8));
    o.netconPeriod = static_cast<float>(period);
    o.netconIndex = 1;
}

void netconBanner(Station& s) {
    s.gfx().printAt(
        24, 1, "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
    frameRow(s, 24, 12);
}

}  // namespace zolt
