#include "sensors/streets.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void writeStreetsFile(Station& s) {}
}  // namespace zolt
