#include "dx/dx_cluster.h"

#include "core/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void dxIdleStep(Station& s) {}
}  // namespace zolt
