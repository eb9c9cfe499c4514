#include "map/maplist.h"

#include "core/station.h"

namespace zolt {
void loadMapList(Station& s) {}
}  // namespace zolt
