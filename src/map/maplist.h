#pragma once
namespace zolt {
struct Station;
// Loads the map catalogue mapListName; ends the program when there are no maps.
void loadMapList(Station& s);
}  // namespace zolt
