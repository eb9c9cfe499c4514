#include "sensors/gps.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void completePendingFix(Station& s) {
    s.tm.fixPendingTime = 0;
}
void readGpsFix(Station& s) {}
void switchSharedPort(Station& s) {}
void storeOwnFix(Station& s) {}
}  // namespace zolt
