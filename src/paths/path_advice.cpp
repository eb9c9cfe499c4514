#include "paths/path_advice.h"

#include "station/station.h"

namespace zolt {
// Not built yet: the path advice arrives with the digipeater paths.
void showPathAdvice(Station&) {}
}  // namespace zolt
