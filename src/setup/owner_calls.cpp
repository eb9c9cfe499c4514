/*
 * Forwards the menus' requests to the list, map and sensor code; a replot is a full map redraw,
 * skipped while another screen is showing.
 */
#include "setup/owner_calls.h"

#include "lists/list_screens.h"
#include "lists/status_rows.h"
#include "map/plot.h"
#include "sensors/sensor_periods.h"
#include "station/station.h"

namespace zolt {

void askSensorPeriods(Station& s) {
    setSensorPeriods(s);
}

void showPositsScreen(Station& s) {
    showPosits(s);
}
void replotStations(Station& s) {
    if (s.op.currentScreen == "MAP") redrawMap(s);
}
void redrawSetupStatus(Station& s) {
    statusRow23(s);
}
void redrawControlsStatus(Station& s) {
    statusRow24(s);
}

}  // namespace zolt
