#pragma once
// The map catalogue and the four resident maps.
namespace zolt {
struct Station;

// Loads the map catalogue mapListName, recentring the view on the list's default when no
// own position was configured; ends the program when there are no maps.
void loadMapList(Station& s);
// The same with the recentring chosen by the caller (FILE ChgMpLst recentres).
void loadMapList(Station& s, bool recentre);
// Chooses the most detailed map that covers the view, makes it resident, clamps the range
// and redraws.
void selectMap(Station& s);
// Reads catalogue entry `index` into a cache slot.
void loadMap(Station& s, int index);
// FILE ChgMpLst: asks for another extension of the map list name and reloads the list.
void changeMapList(Station& s);
// MAPcmds Altmap (overlay false) and Overlay (true): the other map choice, redrawn.
void alternateMapSwap(Station& s, bool overlay = false);
// MAPcmds Lock: keeps the current map at every centre and range, or lets it go.
void toggleMapLock(Station& s);
}  // namespace zolt
