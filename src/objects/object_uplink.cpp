/*
 * Sends PositList objects at growing intervals, one entry per call. deferObjects resets the shared
 * next time and pending flag before a pass, and transmitObject then raises the flag and pulls the
 * time in for entries due sooner.
 */
#include "objects/object_uplink.h"

#include <algorithm>

#include "map/plot.h"
#include "objects/objects.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/tnc_link.h"
#include "tnc/today_sending.h"

namespace zolt {

void transmitObject(Station& s, int index, char type) {
    auto& t = s.tab;
    auto& o = s.objects;
    if ((type != '+' && type != '_') || !s.sw.uplinksOn) return;
    if (index < 1 || index >= static_cast<int>(t.positXmitTime.size())) return;
    // Set before the due check, so an object that is still waiting counts too.
    o.objPending = true;
    double now = s.now();
    double& due = t.positXmitTime[index];
    if (due - now > 0 && due - now < o.objNextTime - now) o.objNextTime = due;
    const bool keyX = s.op.lastKey == "X";
    if (!((now > due && s.sw.xmitEnabled) || keyX)) return;
    const std::string& line = t.PositList.line(index);
    if (s.op.currentScreen == "MAP") plotStation(s, line, t.positMarked[index] != 0, false, false);
    tncSendStep(s);
    pause(s, 0.4 * s.op.bandFactor);
    sendTnc(s, s.cfg.todayForms ? todayObject(objectReport(line, type)) : objectReport(line, type));
    if (keyX) return;  // sent out of turn: the schedule stays
    double& interval = t.positXmitInterval[index];
    // From 8 the interval grows to 14, 23, 36.5 and on up to maxBeaconPeriod.
    interval = std::min(interval * 1.5 + 2, static_cast<double>(s.cfg.maxBeaconPeriod));
    // Counted from after the send, as the pause above takes time.
    due = s.now() + interval;
    o.objNextTime = due;
}

void deferObjects(Station& s, double until) {
    s.objects.objNextTime = until;
    s.objects.objPending = false;
}

}  // namespace zolt
