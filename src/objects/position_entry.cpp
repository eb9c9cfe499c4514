#include "objects/position_entry.h"

#include "station/station.h"

namespace zolt {
// Not built yet: placing an entry and the object commands arrive with the position editor.
void placeOnMap(Station& s) {}
void objectCommand(Station& s, char command) {}
}  // namespace zolt
