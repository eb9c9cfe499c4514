#include "core/select.h"

#include "core/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void gotoStation(Station& s) {}
void hookCommand(Station& s) {}
}  // namespace zolt
