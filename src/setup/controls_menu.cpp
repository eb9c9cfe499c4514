// C: the CONTROLS menu and its CW COMMANDS submenu.
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "morse/morse.h"
#include "setup/config.h"
#include "setup/owner_calls.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"
#include "tnc/today_sending.h"

namespace zolt {

namespace {

void setDxMode(Station& s, bool on) {
    Settings& c = s.cfg;
    c.dxMode = on;
    c.bcnsMode = !on;
    // CW follows the mode, which overrides an earlier Enable or Disable from the CW COMMANDS menu.
    s.sw.cwEnabled = on;
    if (on) {
        // The whole world, where the spots are.
        s.op.centerLat = 15;
        s.op.centerLon = 0;
        s.op.viewRange = 8192;
    } else {
        // Leaving DX mode goes to the home view, not to the view shown before DX mode was entered.
        s.op.centerLat = c.homeLat;
        s.op.centerLon = c.homeLon;
        s.op.viewRange = c.homeRange;
    }
    selectMap(s);  // the map for the new view
}

// HF and VHF use different default paths; a KAM holds its band mode in the TNC itself.
void setBand(Station& s, bool hf) {
    Settings& c = s.cfg;
    c.hfBand = hf;
    std::string before = c.unprotoPath;
    // Only the default of the other band is exchanged: a path that begins with RELAY becomes NONE
    // on HF, and NONE becomes vhfPath on VHF. Any other path is the operator's own and stays.
    if (hf && left(c.unprotoPath, 5) == "RELAY") c.unprotoPath = "NONE";
    if (!hf && left(c.unprotoPath, 4) == "NONE") c.unprotoPath = vhfPath(s);
    // With other TNCs a new start is needed only if the path has changed.
    if (c.tncKam || c.unprotoPath != before) initTnc(s);
}

}  // namespace

void cwCommandsMenu(Station& s) {
    std::string k = menuPrompt(s, "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test");
    if (k == "E") {
        s.sw.cwEnabled = true;
    } else if (k == "D") {
        s.sw.cwEnabled = false;
    } else if (k == "F") {
        // Outside DX mode this key does nothing.
        if (s.cfg.dxMode) s.cfg.cwFreqDx = !s.cfg.cwFreqDx;
    } else if (k == "T") {
        sendMorse(s, "test de " + rtrim(left(s.tab.PositList.line(0), 9)));
    } else if (k == "S") {
        redrawSetupStatus(s);
        std::string a = trim(askLine(s, "Speed in WPM"));
        if (!a.empty()) s.cfg.cwSpeed = static_cast<float>(valueOf(a));
        redrawSetupStatus(s);
    }
}

void controlsMenu(Station& s) {
    Settings& c = s.cfg;
    Switches& w = s.sw;
    // The capital letter in each word of the menu is its key, so G stands for loG and W for cW.
    std::string k = menuPrompt(
        s, "CONTROLS:   Bcns, DX, Fade, HF, loG, Othr, PosFil, dR, Xmt, Uplnks, VHF, cW");
    if (k == "B") {
        c.bcnsMode = true;
        c.dxMode = false;
    } else if (k == "O") {
        // Othr leaves both modes off, while Bcns and DX each switch the other one off.
        c.bcnsMode = false;
        c.dxMode = false;
    } else if (k == "D") {
        setDxMode(s, !c.dxMode);
    } else if (k == "F") {
        w.fadeOn = !w.fadeOn;
        // Fading comes back by itself an hour later.
        if (!w.fadeOn) s.tm.fadeOffTime = s.now();
    } else if (k == "G") {
        w.logOn = !w.logOn;
    } else if (k == "P") {
        w.fineFilter = !w.fineFilter;
    } else if (k == "R") {
        w.deadReckoning = !w.deadReckoning;
    } else if (k == "U") {
        w.uplinksOn = !w.uplinksOn;
    } else if (k == "X") {
        w.xmitEnabled = !w.xmitEnabled;
    } else if (k == "H") {
        setBand(s, true);
    } else if (k == "V") {
        setBand(s, false);
    } else if (k == "W") {
        cwCommandsMenu(s);
    }
    // These two keys change how stations are drawn, so the map has to be plotted again.
    if (k == "R" || k == "F") replotStations(s);
    if (k == "P") showPositsScreen(s);
    // Runs after every key, also after one that matched nothing, and so takes the prompt's place.
    redrawControlsStatus(s);
}

}  // namespace zolt
