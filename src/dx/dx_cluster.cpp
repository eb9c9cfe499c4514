#include "dx/dx_cluster.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void dxIdleStep(Station& s) {}
void handleDxLine(Station& s, const std::string& info, const std::string& header) {}
}  // namespace zolt
