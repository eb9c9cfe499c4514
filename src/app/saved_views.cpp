/*
 * Copies the map's centre and range into a numbered slot of s.cfg.savedViews and back, redrawing
 * after a recall.
 */
#include "app/menus.h"
#include "map/plot.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

void saveMapView(Station& s) {
    std::string k = menuPrompt(s, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
    if (k != "3" && k != "5" && k != "7" && k != "9") return;
    // The digit's character minus '0' is the slot: '7' gives 7.
    s.cfg.savedViews[k[0] - '0'] = {s.op.centerLat, s.op.centerLon, s.op.viewRange};
}

bool recallSavedView(Station& s, int key) {
    if (key < 1 || key > 9) return false;
    const MapView& v = s.cfg.savedViews[key];
    if (v.lat == 0) return false;  // never saved
    s.op.centerLat = v.lat;
    s.op.centerLon = v.lon;
    s.op.viewRange = v.range;
    redrawMap(s);
    return true;
}

}  // namespace zolt
