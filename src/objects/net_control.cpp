#include "objects/net_control.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
bool netControlActive(const Station& s) {
    return false;
}
void netControlStep(Station& s) {}
}  // namespace zolt
