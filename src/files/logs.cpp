#include "files/logs.h"

#include "core/station.h"

namespace zolt {
void flushBeaconLog(Station& s) {}
}  // namespace zolt
