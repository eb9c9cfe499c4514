/*
 * Turns a chosen line or key into a current station and acts on it. hookCommand picks the handler
 * by the screen shown; the list handlers find the entry under the cursor, ask for a letter and
 * then change the tables or pass on to gotoStation. The shared state is s.op.positIndex, which
 * must be set before gotoStation is called, and s.op.lastKey, which decides whether the map is
 * redrawn. Entry 0 of PositList is the own station, and positCount and latestCount are themselves
 * valid indexes.
 */
#include "app/select.h"

#include <algorithm>
#include <cmath>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "map/plot.h"
#include "objects/position_entry.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

// One key for a hooked line, as a menu waits for it: "" after 20 s or for ENTER.
std::string hookedKey(Station& s, std::string_view text) {
    auto& g = s.gfx();
    g.printAt(25, 1, padTo(text, 80));
    int h = g.cellHeight();
    // Text row 25 covers pixel rows 24*h to 25*h-1: with cells 14 high, 336 to 349.
    g.box(0, 24 * h, 638, 25 * h - 1, 11);
    std::string k = waitKey(s, 20);
    if (k == "\r") k.clear();
    k = upper(k);
    s.op.answer = k;
    return k;
}

void blankRow25(Station& s) {
    s.op.answer.clear();
    s.gfx().printAt(25, 1, spaces(80));
    frameRow(s, 25, 0);
}

bool hasPosition(Station& s, int index) {
    float lat = 0, lon = 0;
    // The range is tested first, so a negative index never reaches the table.
    return index >= 0 && index <= 80 && positionOf(s.tab.PositList[index], lat, lon);
}

// After D on a LATEST-type screen: the rows from the deleted one down show the moved lines.
void refreshAfterDelete(Station& s, int index) {
    // The cursor height is kept across the redraw. At the end the circle in colour 0 goes where
    // the redraw left the cursor, then the old height returns and moveListCursor with 0 acts on
    // it.
    double cursorY = s.screens.cursorY;
    const std::string& cur = s.op.currentScreen;
    if (cur == "LSH") {
        showHeard(s);
    } else if (cur == "LSD") {
        showDigis(s);
    } else {
        auto& p = s.screens.latest;
        p.last = std::min(p.last, s.tab.latestCount);
        bool whole = s.op.lastKey == ">";
        auto& g = s.gfx();
        for (int i = index; i <= p.last; ++i) {
            const std::string& l = s.tab.LatestList[i];
            g.printAt(i - p.first + 6, 1, whole ? rtrim(l) : padTo(left(l, 80), 80));
        }
        // Entry i stands on row i - first + 6. With first 20 and last cut from 30 to 29, a delete
        // at 25 reprints rows 11 to 15, and row 16, which still shows the old last line, is
        // blanked. Rows below 22 are not touched.
        int after = p.last + 1 - p.first + 6;
        if (p.last >= s.tab.latestCount && after <= 22) g.printAt(after, 1, spaces(80));
    }
    s.gfx().circle(s.screens.cursorX, s.screens.cursorY, 4, 0);
    s.screens.cursorY = cursorY;
    moveListCursor(s, 0);
}

}  // namespace

bool positionOf(std::string_view line, float& lat, float& lon) {
    // The longitude letter is read at offset 42, so 43 characters are the least that will do; a
    // shorter line leaves lat and lon unchanged.
    if (line.size() < 43) return false;
    // Whole degrees plus minutes / 60: "38" and "30.00" give 38.5. South and east become negative,
    // so 77 degrees 15.00 W is 77.25.
    float la = static_cast<float>(valueOf(cols(line, 26, 27)) + valueOf(cols(line, 28, 32)) / 60);
    float lo = static_cast<float>(valueOf(cols(line, 35, 37)) + valueOf(cols(line, 38, 42)) / 60);
    if (line[32] == 'S') la = -la;
    if (line[42] == 'E') lo = -lo;
    lat = la;
    lon = lo;
    // A zero in either value counts as no position, although lat and lon have been written by
    // then.
    return la != 0 && lo != 0;
}

void gotoStation(Station& s) {
    int i = s.op.positIndex;
    if (i < 0 || i > 80) return;
    float lat = 0, lon = 0;
    // A line without a position leaves the cursor where it was, and the map is then centred on
    // that old cursor.
    if (positionOf(s.tab.PositList[i], lat, lon)) {
        s.op.cursorLat = lat;
        s.op.cursorLon = lon;
    }
    // With lastKey "G" the view stays put and only the cursor position and the panel change.
    // gotoKey overwrites lastKey when another screen is up, because then the map has to be drawn.
    if (s.op.lastKey != "G") {
        s.op.centerLat = s.op.cursorLat;
        s.op.centerLon = s.op.cursorLon;
        redrawMap(s);
    }
    showHookPanel(s, i);
}

void gotoKey(Station& s) {
    // A trackedIndex of -1 means that nothing is tracked, and the own station is used instead.
    s.op.positIndex = s.op.trackedIndex >= 0 ? s.op.trackedIndex : 0;
    if (s.op.currentScreen != "MAP") {
        s.op.lastKey = " ";
        if (s.op.viewRange > 32) s.op.viewRange = 32;
    }
    gotoStation(s);
}

void latestHookCommands(Station& s) {
    s.gfx().locate(25, 1);
    int index = listCursorIndex(s, s.screens.latest.first);
    if (index < 0 || index > s.tab.latestCount) return;
    std::string k = hookedKey(
        s, "*****|   HOOKED COMMANDS:   Show,  All beacons,  Create posit,  Delete   |*****");
    if (k == "D" && index > 0) {
        s.op.latestIndex = index;
        deleteLatest(s);
        refreshAfterDelete(s, index);
    }
    // After a delete this entry is the line that moved up, a different station. The test for "D"
    // further down keeps that neighbour from being shown.
    std::string key(left(s.tab.LatestList[index], 10));
    findPosit(s, key);
    bool placed = hasPosition(s, s.op.positIndex);
    if (k == "A") {
        showAllFrom(s, left(key, 9));
    } else if (k == "C") {
        // A station that already has a position is shown instead of getting a second entry.
        if (placed) {
            gotoStation(s);
            return;
        }
        addPosit(s, key);
        redrawMap(s);
        // addPosit has to leave positIndex on the new entry, since the hook and the panel both
        // take it from there.
        s.op.hookedIndex = s.op.positIndex;
        showHookPanel(s, s.op.positIndex);
        placeOnMap(s);
        return;
    } else if (!k.empty() && k != "D" && placed) {
        // S, or any other key, shows a station that has a position.
        gotoStation(s);
        return;
    }
    blankRow25(s);
}

void positsHookCommands(Station& s) {
    int index = listCursorIndex(s, s.screens.posits.first);
    if (index < 0 || index > s.tab.positCount) return;
    std::string k = hookedKey(
        s, " CMDS:  Alarm, Change, Delete, Kill, Move, QuitUP, Show, Track, UPlink, #Mark");
    auto& op = s.op;
    // True for commands that change what the list shows; cleared for object commands and unknown
    // keys, which leave the list as it is.
    bool redisplay = true;
    if (k == "A") {
        // Choosing the entry that already has the alarm switches it off with -1, and alarmFired is
        // reset only then. T toggles the tracked entry in the same way.
        op.alarmIndex = op.alarmIndex == index ? -1 : index;
        if (op.alarmIndex < 0) op.alarmFired = false;
    } else if (k == "T") {
        op.trackedIndex = op.trackedIndex == index ? -1 : index;
    } else if (k == "#") {
        s.tab.positMarked[index] = s.tab.positMarked[index] != 0 ? 0 : -1;
    } else if (k == "D") {
        if (index > 0) removePosit(s, index);  // the own line stays
    } else if (k == "S") {
        op.positIndex = index;
        gotoStation(s);
        return;
    } else if (k == "C" || k == "M" || k == "K" || k == "Q" || k == "U") {
        op.positIndex = index;
        op.hookedIndex = index;
        objectCommand(s, k[0]);
        redisplay = false;
    } else {
        redisplay = false;
    }
    blankRow25(s);
    if (redisplay) {
        double y = s.screens.cursorY;
        showPosits(s);
        s.gfx().circle(s.screens.cursorX, s.screens.cursorY, 4, 0);
        s.screens.cursorY = y;
        moveListCursor(s, 0);
    }
}

void hookCommand(Station& s) {
    // A handler may change the screen name behind this reference, but the chain has been decided
    // by then, so one handler at most runs.
    const std::string& cur = s.op.currentScreen;
    if (cur == "POSITS")
        positsHookCommands(s);
    else if (cur.rfind("LS", 0) == 0)
        latestHookCommands(s);
    else if (cur == "MAP")
        hookAtCursor(s);
}

void cycleStation(Station& s, int step) {
    int& c = s.screens.cycleIndex;
    c += step;
    // The steps form a ring over 0 to positCount inclusive: + from the last entry goes to 0, -
    // from 0 to the last.
    if (c > s.tab.positCount) c = 0;
    if (c < 0) c = s.tab.positCount;
    showHookPanel(s, c);
    float lat = 0, lon = 0;
    positionOf(s.tab.PositList[c], lat, lon);
    // The limits grow with the range: 76 allows 2 degrees of longitude from the centre, 110 allows
    // 2 degrees of latitude. Beyond either one only the notice appears; the map is not moved.
    if (std::fabs(s.op.centerLon - lon) > s.op.viewRange / 38 ||
        std::fabs(s.op.centerLat - lat) > s.op.viewRange / 55) {
        s.gfx().printAt(
            25, 1,
            "**|  THIS STATION IS OFF SCREEN.  HIT HOME KEY TO RE-CENTER and RE-DRAW MAP  |**");
        frameRow(s, 25, 11);
    }
}

}  // namespace zolt
