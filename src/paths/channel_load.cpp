#include "paths/channel_load.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void measureChannelLoad(Station& s) {}
}  // namespace zolt
