/*
 * Takes a station from a blank screen to the running main loop: graphics mode, built-in values,
 * configuration, gate, map list, then ports. The order matters, because later steps read what
 * earlier ones left in the shared Station. A configuration that cannot be read is signalled
 * through errNum and leads to the new-user dialogue, while folder and gate troubles are kept as
 * notice texts and shown on row 25 near the end.
 */
#include "app/startup.h"

#include "app/main_loop.h"
#include "forms/text.h"
#include "help/help.h"
#include "lists/status_rows.h"
#include "map/maplist.h"
#include "setup/config.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/gate_link.h"
#include "tnc/tnc_link.h"

namespace zolt {

using platform::ScreenMode;

// Only an argument that begins with a slash counts, and the first one wins: "/ABCD" gives "ABC",
// "/X" gives "X", and "maps/x" is passed over. Letter case is kept as typed.
std::string configExtension(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        auto slash = a.find('/');
        // Paths of the long options are not the DOS switch.
        if (a.rfind("--", 0) == 0 || slash != 0) continue;
        return a.substr(1, 3);
    }
    return "ZLT";
}

void chooseGraphicsMode(Station& s) {
    auto& g = s.gfx();
    s.op.screenType = ScreenType::Ega;
    s.op.centreRow = 175;
    s.op.aspectX = s.op.aspectY = 1;
    if (g.setMode(ScreenMode::Ega)) return;
    // The display refused EGA graphics: 640x200, all vertical measures scaled by 4/7.
    s.op.screenType = ScreenType::Cga;
    // Half of 200 rows, as 175 is half of EGA's 350. The aspect is 200/350, so a vertical measure
    // of 70 becomes 40.
    s.op.centreRow = 100;
    s.op.aspectX = s.op.aspectY = 0.571429;
    if (!g.setMode(ScreenMode::Cga16)) {
        s.op.cgaTwoColour = true;
        g.setMode(ScreenMode::Cga2);
    }
}

namespace {
void drawSuspendedPrompt(Station& s) {
    s.gfx().printAt(
        25, 1, " ***|  Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible |***");
    frameRow(s, 25, 9);
}
}  // namespace

void startConfiguredGate(Station& s) {
    // The command line's gate is this run's; the configuration keeps it once SETUP saves.
    if (s.gate) {
        // A gate is already attached, so its saved text replaces the configured one and the return
        // keeps a second gate from being opened.
        s.cfg.gateLink = s.gate->saved;
        return;
    }
    if (s.cfg.gateLink.empty()) return;
    std::string why;
    GateSettings limits;
    if (auto port = openGatePort("", s.cfg.gateLink, s.io.files(), limits, why)) {
        attachGate(s, std::move(port), limits);
        // Must follow attachGate, since s.gate was null until then.
        s.gate->saved = s.cfg.gateLink;
    } else {
        s.op.gateNotice = "Gate not started: " + why;
    }
}

void startUp(Station& s, const std::string& cfgExtension) {
    auto& g = s.gfx();
    s.op.versionText = "6.0";
    g.cls();
    s.op.currentScreen = "OTHR";
    s.cfg.mapListName = "MAPLIST.ZLT";
    chooseGraphicsMode(s);
    std::string why;
    g.loadFont(why);
    s.op.cfgName = "\\CFIG59d." + cfgExtension;
    showTitleScreen(s);
    drawSuspendedPrompt(s);
    s.op.mapDetail = 256;
    s.op.pixPerDeg = 1;
    s.cfg.cwSpeed = 15;
    s.op.queryCountdown = 2;
    // Cleared so that a nonzero value after loadConfig can only come from loadConfig.
    s.op.errNum = 0;

    loadConfig(s);
    if (s.op.errNum != 0) {
        s.op.errNum = 0;
        newUserSetup(s);
    }
    startConfiguredGate(s);
    if (!s.cfg.tncPresent) s.sw.xmitEnabled = false;
    // Taken before loadMapList, so it tells whether the configuration or the new-user dialogue
    // left the centre at 0,0.
    s.op.mapNoHome = s.op.centerLat == 0 && s.op.centerLon == 0;
    loadMapList(s);

    s.op.hookedIndex = -1;
    openPorts(s);  // also initialises the TNC
    if (s.op.screenType == ScreenType::Ega) g.setColor(15, 0);
    if (s.op.newUser) {
        promptRow(s);
        g.print("** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.ZLT file **");
        g.printAt(
            24, 2,
            "** Non-US stations should use text editor to center this map on your country **");
        frameRow(s, 24, 11);
    } else {
        showSetupSummary(s);
    }
    if (!s.files.folderNotice.empty()) {
        g.printAt(25, 1, padTo(s.files.folderNotice, 80));
        frameRow(s, 25, 14);
    }
    // Uses the same row as the folder notice and comes later, so with both present this one stays
    // visible; main has already printed the folder notice to stderr.
    if (!s.op.gateNotice.empty()) {
        s.io.report("zolt: " + s.op.gateNotice);
        g.printAt(25, 1, padTo(s.op.gateNotice, 80));
        frameRow(s, 25, 12);
    }
    flushTnc(s);
    s.op.fileName = "COMM";
}

void startStation(Station& s, const std::string& cfgExtension) {
    // Set before startUp, so the periodic job is in place before any start-up prompt can wait for
    // a key.
    s.periodicHook = periodicJob;
    startUp(s, cfgExtension);
    mainLoop(s);
}

}  // namespace zolt
