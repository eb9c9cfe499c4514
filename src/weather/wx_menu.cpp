/*
 * Runs one weather command per call, chosen by the letter menuPrompt returns; an empty answer does
 * nothing. Typed weather is shown on row 1 and, with the map up, plotted at once. The two load
 * commands share plotLoaded, which is reached only after a successful load and leaves any screen
 * but the map alone.
 */
#include "weather/wx_menu.h"

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"
#include "weather/nws.h"
#include "weather/wx_display.h"
#include "weather/wx_entry.h"

namespace zolt {

namespace {
bool mapShown(const Station& s) {
    return s.op.currentScreen == "MAP";
}

// After a load: the new stations on the map. A range the load changed needs the map anew.
void plotLoaded(Station& s, float rangeBefore) {
    if (!mapShown(s)) return;
    if (s.op.viewRange != rangeBefore)
        redrawMap(s);
    else
        plotAllStations(s);
}
}  // namespace

void wxMenu(Station& s) {
    std::string k =
        menuPrompt(s, "WX cmds:  EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites, Wind");
    // Read before any load, since a load may change viewRange and plotLoaded needs the old value
    // to choose between a full redraw and plotting alone.
    float range = s.op.viewRange;
    if (k == "E") {
        enterWeather(s);
        showWeather(s, 0);
        if (mapShown(s)) plotStation(s, s.tab.PositList[0], s.tab.positMarked[0] != 0, true, false);
    } else if (k == "G") {
        if (loadNwsSites(s, "NWSposns.dat")) plotLoaded(s, range);
    } else if (k == "L") {
        std::string name =
            trim(askLine(s, "Enter filename for NWS data if other than NWSDATA.TXT"));
        s.gfx().printAt(23, 1, spaces(79));
        if (loadNwsData(s, name.empty() ? "NWSDATA.TXT" : name)) plotLoaded(s, range);
    } else if (k == "Q") {
        tncSendStep(s);
        sendTnc(s, "?WX?");
    } else if (k == "S") {
        promptRow(s);
        s.gfx().print("Not yet implemented..");
    } else if (k == "W") {
        std::string a = trim(askLine(s, "Enter Wind Speed max threshold"));
        // An empty answer keeps the present threshold.
        if (!a.empty()) s.cfg.windAlarm = static_cast<float>(valueOf(a));
        s.gfx().printAt(23, 1, spaces(79));
    }
}

}  // namespace zolt
