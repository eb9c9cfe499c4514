#include "morse/announce.h"

#include "station/station.h"

namespace zolt {
// Not built yet: the Morse announcer arrives with its own issue.
void announceNewest(Station&) {}
}  // namespace zolt
