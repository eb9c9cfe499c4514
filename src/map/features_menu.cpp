/*
 * Maps a single upper-case letter to one display switch in the map state, flips it and redraws the
 * map only when a switch was found.
 */
#include "map/features_menu.h"

#include "map/plot.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

bool toggleFeature(Station& s, std::string_view key) {
    auto& m = s.map;
    bool* sw = nullptr;
    if (key == "A") sw = &m.showMap;
    if (key == "B") sw = &m.showBorders;
    if (key == "C") sw = &m.showCalls;
    if (key == "D") sw = &m.dimColors;
    if (key == "H") sw = &m.showHeadings;
    if (key == "L") sw = &m.showLabels;
    if (key == "R") sw = &m.showRoads;
    if (key == "T") sw = &m.tintOn;
    if (key == "W") sw = &m.showWater;
    // No match leaves the pointer null; returning here keeps an unknown key from changing state or
    // costing a redraw.
    if (!sw) return false;
    *sw = !*sw;
    return true;
}

void featuresMenu(Station& s) {
    std::string k = menuPrompt(
        s, "FEATURES on/off:  All, Brdrs, Calls, Dim, Hdngs, Labels, Roads, Tint, Water");
    // The banner of switched-off features shows on the next redraw.
    if (toggleFeature(s, k)) redrawMap(s);
}

}  // namespace zolt
