#pragma once
// Calls from the keyboard, list and traffic code into subsystems that other files own, kept in
// one place so each is wired once when its owner's entry point arrives.
#include <string>

namespace zolt {
struct Station;
// An own transmission: the send step (notice, tone, path warning), then the text and CR.
void transmitText(Station& s, const std::string& text);
// Appends a line to the ALL beacon log.
void logToAllList(Station& s, const std::string& line);
}  // namespace zolt

namespace zolt {
// The hook panel of the map for a PositList entry (the cursor moves to it).
void showHookPanelFor(Station& s, int index);
// Enter on the map: hook or unhook the station nearest the cursor.
void hookAtMapCursor(Station& s);
// Map keys: space, # and *, End, F3, F4, F9, paging and zoom, the cursor moves and ESC, the
// MAP and PLOTS menu drawings. True when the key was the map's.
bool handleMapKey(Station& s, const std::string& key);
// Redraws the cursor and its read-out after a cursor move.
void redrawMapCursor(Station& s);
// MAPcmds Brdrs (hierarchy false) and Hrchry (true).
void showMapBordersFor(Station& s, bool hierarchy);
// PLOTS RngRngs.
void drawMapRangeRings(Station& s);
// Lets the operator place a hooked entry on the map (C on a LATEST station).
void placeOnMap(Station& s);
// The object commands of the POSITIONS screen: K, Q and U.
void objectCommand(Station& s, char command);
}  // namespace zolt
