#include "files/track_flush.h"

#include "core/station.h"

namespace zolt {
// Not built yet: the track history file arrives with the log files.
void flushTrackHistory(Station&) {}
}  // namespace zolt
