#include "weather/wx_menu.h"

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/maplist.h"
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

// After a load: the new stations on the map. A range the load changed is a new view, with
// the map chosen for it.
void plotLoaded(Station& s, float rangeBefore) {
    if (!mapShown(s)) return;
    if (s.op.viewRange != rangeBefore)
        selectMap(s);
    else
        plotAllStations(s);
}
}  // namespace

void wxMenu(Station& s) {
    std::string k =
        menuPrompt(s, "WX cmds:  EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites, Wind");
    float range = s.op.viewRange;
    if (k == "E") {
        enterWeather(s);
        showWeather(s, 0);
        if (mapShown(s))
            plotStation(s, s.tab.PositList.line(0), s.tab.positMarked[0] != 0, true, false);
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
        // Nothing typed is 0, as for every number asked: any wind then counts.
        s.cfg.windAlarm =
            static_cast<float>(valueOf(askLine(s, "Enter Wind Speed max threshold")));
        s.gfx().printAt(23, 1, spaces(79));
    }
}

}  // namespace zolt
