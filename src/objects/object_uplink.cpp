#include "objects/object_uplink.h"

#include "station/station.h"

namespace zolt {
// Not built yet: object uplinking arrives with the objects.
void transmitObject(Station&, int, char) {}
void deferObjects(Station&, double) {}
}  // namespace zolt
