#include "core/links.h"

#include "core/station.h"
#include "lists/table_ops.h"
#include "map/map_keys.h"
#include "map/plot.h"
#include "tnc/tnc_link.h"

namespace zolt {

void transmitText(Station& s, const std::string& text) {
    tncSendStep(s);
    sendTnc(s, text);
}

void logToAllList(Station& s, const std::string& line) { appendAll(s, line); }

// The map's keys, hook panel and cursor are wired here as the map screen provides them.
void showHookPanelFor(Station& s, int index) {}
void hookAtMapCursor(Station& s) {}
bool handleMapKey(Station& s, const std::string& key) { return false; }
void redrawMapCursor(Station& s) {}
void showMapBordersFor(Station& s, bool hierarchy) {}
void drawMapRangeRings(Station& s) {}

// Placing a new entry and the object commands arrive with the position editor.
void placeOnMap(Station& s) {}
void objectCommand(Station& s, char command) {}

}  // namespace zolt
