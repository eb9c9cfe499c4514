/*
 * Each menu here shows one prompt line, takes a reply as a string and runs the command whose
 * letter matches; a reply that fits no letter starts no command. The commands work on the shared
 * Station, so a menu often sets an index, key or mode field first and then calls the routine that
 * draws or stores from it. The map menu leads on to the plots menu, and the operations menu uses
 * findCommand to turn a search result into a screen.
 */
#include "app/menus.h"

#include "df/bearing_entry.h"
#include "df/fade_points.h"
#include "files/backup.h"
#include "forms/text.h"
#include "help/find_station.h"
#include "lists/list_screens.h"
#include "lists/station_select.h"
#include "lists/table_ops.h"
#include "map/features_menu.h"
#include "map/map_keys.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "objects/grid_cap.h"
#include "objects/grid_locator.h"
#include "objects/objects.h"
#include "objects/position_entry.h"
#include "paths/digipaths.h"
#include "replay/track_replay.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "tnc/tnc_link.h"
#include "traffic/queries.h"

namespace zolt {

void fileMenu(Station& s) {
    std::string k =
        menuPrompt(s, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem");
    if (k == "A") {
        fileAppend(s);
    } else if (k == "L") {
        fileLoad(s);
    } else if (k == "C") {
        changeMapList(s);
    } else if (k == "D") {
        shellToDos(s);
    } else if (k == "O") {
        orderLists(s);
        showLatest(s);
    } else if (k == "R") {
        chooseTrackFile(s);
    } else if (k == "S") {
        fileSave(s);
    } else if (k == "Z") {
        // lastKey is set before the list is drawn, as findCommand does, so that the key on record
        // is the one that belongs to the LATEST screen and not the Z typed here.
        clearLists(s);
        s.op.lastKey = "L";
        showLatest(s);
    }
}

void inputsMenu(Station& s) {
    std::string k = menuPrompt(s, "INPUTS:  AddOBJ, DF-brg/sig, My-pos, PwrHtGain");
    // The screen test is part of this condition, so A on a list screen falls through the other
    // letters and does nothing.
    if (k == "A" && s.op.currentScreen == "MAP") {
        addObject(s);
    } else if (k == "M") {
        enterOwnPosition(s);
    } else if (k == "D") {
        // Works on a copy of the station's own line, entry 0. The result reaches storePosition
        // through pendingPositLine and positIndex, so both must be set before that call. P below
        // differs: it edits entry 0 in place.
        std::string line = s.tab.PositList.line(0);
        enterDfBearing(s, line);
        s.tnc.pendingPositLine = line;
        s.op.positIndex = 0;
        storePosition(s);
        if (s.op.currentScreen == "MAP") drawCursor(s);
    } else if (k == "P") {
        s.tab.PositList.edit(0, [&](std::string& own) { enterPhg(s, PhgMode::Power, own); });
    }
}

void mapMenu(Station& s) {
    std::string k =
        menuPrompt(s, "MAPcmds:  Altmap, Brdrs, Features, Hrchry, Lock, Overlay, Plots, Save");
    if (k == "A") {
        alternateMapSwap(s, false);
    } else if (k == "O") {
        alternateMapSwap(s, true);
    } else if (k == "B") {
        showMapBorders(s, false);
    } else if (k == "H") {
        showMapBorders(s, true);
    } else if (k == "F") {
        featuresMenu(s);
    } else if (k == "L") {
        toggleMapLock(s);
    } else if (k == "P") {
        plotsMenu(s);
    } else if (k == "S") {
        saveMapView(s);
    }
}

void plotsMenu(Station& s) {
    s.map.phgFillIndex = 0;  // the signal-strength plot starts at "all" every time
    std::string k =
        menuPrompt(s, "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, Ovrlay, PwrHtGn, RngRngs");
    auto& m = s.map;
    if (k == "D" || k == "O" || k == "H" || k == "N") {
        // H gives 2, N gives 3, and D and O both give 1; O differs from D only by also setting
        // overlay. The mode must be set before redrawMap.
        m.dfsMode = k == "H" ? 2 : k == "N" ? 3 : 1;
        if (k == "O") m.overlay = true;
        redrawMap(s);
    } else if (k == "C") {
        drawCapGrid(s);
    } else if (k == "G") {
        cursorLocator(s);
    } else if (k == "F") {
        plotFadePoints(s);
    } else if (k == "R") {
        drawRangeRings(s);
    } else if (k == "P") {
        m.phgMode = 1;
        // The D, O, H and N plots leave dfsMode at 1 to 3; zero drops such a choice before the map
        // is drawn with phgMode on.
        m.dfsMode = 0;
        redrawMap(s);
    }
}

namespace {
// OPERATIONS Find: the found station on its list page or the map, or the map at a grid square.
void findCommand(Station& s) {
    // The code picks the view: 1 the LATEST list, 2 the positions list, 3 a station on the map, 4
    // a plain redraw. With any other code nothing is changed here. For f.row 6 the framed text row
    // is 7 and moveListCursor gets 2.
    FindResult f = findStation(s);
    int row = f.row + 1;  // the text row of the found line
    if (f.code == 1 || f.code == 2) {
        if (f.code == 1) {
            s.op.lastKey = "L";
            showLatest(s);
        } else {
            s.op.lastKey = "P";
            showPosits(s);
            frameRow(s, row, 14);
        }
        // The list cursor on the line, so that Enter hooks it.
        moveListCursor(s, f.row - 4);
    } else if (f.code == 3) {
        // gotoStation takes its target from positIndex, so the index has to be set first.
        s.op.positIndex = f.index;
        gotoStation(s);
    } else if (f.code == 4) {
        redrawMap(s);
    }
}
}  // namespace

void operationsMenu(Station& s) {
    std::string k =
        menuPrompt(s, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA");
    if (k == "C") {
        std::string c = menuPrompt(s, "COMMunicate with GPS, WX, DF or TNC port");
        // An empty reply counts as T. Testing it here also means the last branch has a first
        // character to pass on. G without spmOn ends up in that last branch, with no entry text.
        if (c == "T" || c.empty())
            terminalMode(s, 'T', "Entering CMD: mode...");
        else if (c == "G" && s.cfg.spmOn)
            terminalMode(s, 'G', "Entering HSP: mode...");
        else
            terminalMode(s, c[0], "");
    } else if (k == "F") {
        findCommand(s);
    } else if (k == "P") {
        sendPing(s);
    } else if (k == "D") {
        selectDigipath(s);
    } else if (k == "Q") {
        sendQuery(s);
    } else if (k == "R") {
        replayTracks(s);
    } else if (k == "U") {
        changeUnprotoPath(s);
    }
    // Reached after every choice, and also when no letter matched, so the bottom row is blanked
    // whatever the command left there.
    s.gfx().printAt(25, 1, spaces(80));
    frameRow(s, 25, 0);
}

}  // namespace zolt
