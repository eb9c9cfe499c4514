#pragma once
// The position editor's entry points, called from the list screens' hook commands.

namespace zolt {
struct Station;
// Lets the operator place a hooked entry on the map (C on a LATEST station).
void placeOnMap(Station& s);
// The object commands of the POSITIONS screen: C, M, K, Q and U on the hooked entry.
void objectCommand(Station& s, char command);
}  // namespace zolt
