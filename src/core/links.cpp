/*
 * Forwards calls to the TNC, list and map code, so that callers need only links.h and a Station.
 * Most pass straight through; transmitText runs the send step before the text goes out, and
 * handleMapKey picks out three keys itself.
 */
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

void logToAllList(Station& s, const std::string& line) {
    appendAll(s, line);
}

void showHookPanelFor(Station& s, int index) {
    showHookPanel(s, index);
}
void hookAtMapCursor(Station& s) {
    hookAtCursor(s);
}

bool handleMapKey(Station& s, const std::string& key) {
    if (key == " " || key == "#" || key == "*") {
        // Space passes false to drawMapWithAll, # and * pass true; other keys are left to mapKey,
        // whose answer is returned.
        drawMapWithAll(s, key != " ");
        return true;
    }
    return mapKey(s, key);
}

void redrawMapCursor(Station& s) {
    drawCursor(s);
}
void showMapBordersFor(Station& s, bool hierarchy) {
    showMapBorders(s, hierarchy);
}
void drawMapRangeRings(Station& s) {
    drawRangeRings(s);
}

// Placing a new entry and the object commands arrive with the position editor.
void placeOnMap(Station& s) {}
void objectCommand(Station& s, char command) {}

}  // namespace zolt
