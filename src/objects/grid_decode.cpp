#include "objects/grid_decode.h"

#include "station/station.h"

namespace zolt {
// Not built yet: the locator conversion arrives with the grid squares.
GridReport decodeGridReport(Station&, std::string&, int, const std::string&) {
    return {};
}
}  // namespace zolt
