#include "df/df_reader.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void readDirectionFinder(Station& s) {}
}  // namespace zolt
