#include "map/plot.h"

#include "core/station.h"

namespace zolt {
void redrawMap(Station& s) {}
void plotStation(Station& s, const std::string& line, bool marked, bool erase, bool fresh) {}
}  // namespace zolt
