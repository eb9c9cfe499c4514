#include "objects/object_uplink.h"

#include "core/station.h"

namespace zolt {
// Not built yet: object uplinking arrives with the objects.
void transmitObject(Station&, int, char) {}
void deferObjects(Station&, double) {}
}  // namespace zolt
