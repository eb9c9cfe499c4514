// alt-S: the SETUP menu and its GPS OPTIONS submenu. Changes take effect at once and reach
// the disk only through SAVE.
#include "forms/number_form.h"
#include "forms/text.h"
#include "paths/wide_alias.h"
#include "setup/config.h"
#include "setup/owner_calls.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/tnc_link.h"
#include "tnc/today_sending.h"

namespace zolt {

namespace {

// A typed number replaces the setting; an empty answer keeps it.
bool askNumber(Station& s, std::string_view question, double& out) {
    std::string a = trim(askLine(s, question));
    if (a.empty()) return false;
    out = valueOf(a);
    return true;
}

}  // namespace

void gpsOptionsMenu(Station& s) {
    Settings& c = s.cfg;
    std::string k =
        menuPrompt(s, "GPS OPTIONS:  DGPS, HSP, InfoGGA, Klynas, No-GPS, SPM, Timesync");
    if (k == "D") {
        c.dgpsOn = !c.dgpsOn;
    } else if (k == "I") {
        c.infoGga = !c.infoGga;
    } else if (k == "K") {
        c.streetsOut = true;
    } else if (k == "T") {
        s.sw.timeSyncPending = true;
    } else if (k == "H") {
        c.hspOn = true;
        c.spmOn = true;
    } else if (k == "N") {
        c.hspOn = false;
        c.spmOn = false;
        c.gpsOn = false;
    } else if (k == "S") {
        c.spmOn = true;
    }
}

void setupMenu(Station& s) {
    Settings& c = s.cfg;
    std::string k = menuPrompt(
        s, "SETUP:  Beeps, Forms, GPS..., MagVar, POSrate, SAVE, TNC, scrnsaVr, WIDE, Zone");
    double v = 0;
    if (k == "B") {
        c.quiet = !c.quiet;
    } else if (k == "T") {
        initTnc(s);
    } else if (k == "P") {
        askSensorPeriods(s);
    } else if (k == "V") {
        c.screenSaverOn = !c.screenSaverOn;
    } else if (k == "W") {
        setWideAlias(s);
    } else if (k == "Z") {
        if (askNumber(s, "Enter new time zone (-5 = EST)", v)) c.timeZone = static_cast<float>(v);
    } else if (k == "M") {
        if (askNumber(s, "Enter your magnetic variation in degrees (W is -)", v))
            c.magVar = static_cast<float>(basicInt(v));
        promptRow(s);
        s.gfx().print("MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All ZOLT is TRUE!");
        // Long enough to be read before the status row takes its place again.
        pause(s, 2);
    } else if (k == "F") {
        toggleTodayForms(s);
        pause(s, 2);
    } else if (k == "G") {
        gpsOptionsMenu(s);
    } else if (k == "S") {
        saveConfig(s);
    }
    s.gfx().printAt(25, 1, spaces(80));
    redrawSetupStatus(s);
}

}  // namespace zolt
