/*
 * Carries out what the operator asks of a single station, from a list, from the map or by stepping
 * through the entries. Enter is sent on by the current screen's name; on a list, the cursor's row
 * becomes an index, one command key is awaited, and the list or map is then redrawn. The functions
 * pass the chosen station through the shared positIndex, so it must be set before gotoStation is
 * called. Drawing a list puts the cursor back to its start, so code that redraws one saves and
 * restores its height. followTracked stands apart: it moves the map's centre and leaves the
 * drawing to its caller.
 */
#include "lists/station_select.h"

#include <algorithm>
#include <cmath>

#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "map/plot.h"
#include "map/projection.h"
#include "objects/objects.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

// One key for a hooked line, as a menu waits for it: "" after 20 s or for ENTER.
std::string hookedKey(Station& s, std::string_view text) {
    auto& g = s.gfx();
    g.printAt(25, 1, padTo(text, 80));
    int h = g.cellHeight();
    g.box(0, 24 * h, 638, 25 * h - 1, 11);
    std::string k = waitKey(s, 20);
    if (k == "\r") k.clear();
    // Capitals let the callers test one form of each letter. The key is also left in op.answer
    // until blankRow25 clears it.
    k = upper(k);
    s.op.answer = k;
    return k;
}

void blankRow25(Station& s) {
    s.op.answer.clear();
    s.gfx().printAt(25, 1, spaces(80));
    frameRow(s, 25, 0);
}

// A latitude or longitude of exactly 0 counts as no position, since a new entry's template holds
// zeros until a place is entered.
bool hasPosition(Station& s, int index) {
    if (index < 0 || index > 80) return false;
    PositFields f = decodePosit(s.tab.PositList.line(index));
    return f.lat != 0 && f.lon != 0;
}

// After D on a LATEST-type screen: the rows from the deleted one down show the moved lines.
void refreshAfterDelete(Station& s, int index) {
    // Saved first, because showHeard and showDigis put the cursor back to its start.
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
            const std::string& l = s.tab.LatestList.line(i);
            // Padding to 80 columns overwrites what is left of a longer line that stood on this
            // row before.
            g.printAt(i - p.first + 6, 1, whole ? rtrim(l) : padTo(left(l, 80), 80));
        }
        // The list is one shorter, so the row below its new end still shows the old last line.
        // With first 0 and last 5, entry 5 is on row 11 and row 12 is blanked.
        int after = p.last + 1 - p.first + 6;
        if (p.last >= s.tab.latestCount && after <= 22) g.printAt(after, 1, spaces(80));
    }
    // Erases the circle where the redraw left it; moveListCursor with 0 rows then draws it at the
    // saved height.
    s.gfx().circle(s.screens.cursorX, s.screens.cursorY, 4, 0);
    s.screens.cursorY = cursorY;
    moveListCursor(s, 0);
}

}  // namespace

// An entry without a position leaves the cursor's coordinates as they were, but its panel is still
// shown. When the last key was G, the map is neither recentred nor redrawn.
void gotoStation(Station& s) {
    int i = s.op.positIndex;
    if (i < 0 || i > 80) return;
    if (hasPosition(s, i)) {
        PositFields f = decodePosit(s.tab.PositList.line(i));
        s.op.cursorLat = static_cast<float>(f.lat);
        s.op.cursorLon = static_cast<float>(f.lon);
    }
    if (s.op.lastKey != "G") {
        s.op.centerLat = s.op.cursorLat;
        s.op.centerLon = s.op.cursorLon;
        redrawMap(s);
    }
    showHookPanel(s, i);
}

void gotoKey(Station& s) {
    // Without a tracked station, entry 0 is used.
    s.op.positIndex = s.op.trackedIndex >= 0 ? s.op.trackedIndex : 0;
    if (s.op.currentScreen != "MAP") {
        // Replacing the G makes gotoStation recentre and draw the map, which is needed when coming
        // from another screen. The range is brought down to 32 at most.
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
    // Entry 0 cannot be deleted. After a deletion the line at this index is the one that moved up,
    // so D is kept out of the branch below that shows a station.
    if (k == "D" && index > 0) {
        s.op.latestIndex = index;
        deleteLatest(s);
        refreshAfterDelete(s, index);
    }
    std::string key(left(s.tab.LatestList.line(index), 10));
    findPosit(s, key);
    // An entry still at the template's 0/0 counts: a second one would share its key.
    bool placed = s.op.positIndex >= 0;
    if (k == "A") {
        showAllFrom(s, left(key, 9));
    } else if (k == "C") {
        // A station already in PositList is shown instead of being added again.
        if (placed) {
            gotoStation(s);
            return;
        }
        // The operator moves the cursor and presses Insert to place it.
        addPosit(s, key);
        redrawMap(s);
        s.op.hookedIndex = s.op.positIndex;
        showHookPanel(s, s.op.positIndex);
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
    bool redisplay = true;
    if (k == "A") {
        // Choosing the station that already has the alarm turns it off, and so it is with T for
        // tracking. The fired state is reset just when the alarm goes off.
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
        objectCommand(s, index, k[0]);
    } else {
        // Enter, a timeout or an unknown key changes nothing, so clearing row 25 is enough.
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
    const std::string& cur = s.op.currentScreen;
    if (cur == "POSITS")
        positsHookCommands(s);
    else if (cur.rfind("LS", 0) == 0)
        latestHookCommands(s);
    else if (cur == "MAP")
        hookAtCursor(s);
}

void cycleStation(Station& s, int step) {
    // Steps round the list in both directions, entry 0 included: with positCount 5, + at 5 goes to
    // 0 and - at 0 goes to 5. A station outside the view brings up a notice and the map stays
    // where it is.
    int& c = s.screens.cycleIndex;
    c += step;
    if (c > s.tab.positCount) c = 0;
    if (c < 0) c = s.tab.positCount;
    showHookPanel(s, c);
    PositFields f = decodePosit(s.tab.PositList.line(c));
    if (std::fabs(s.op.centerLon - f.lon) > s.op.viewRange / 38 ||
        std::fabs(s.op.centerLat - f.lat) > s.op.viewRange / 55) {
        s.gfx().printAt(
            25, 1,
            "**|  THIS STATION IS OFF SCREEN.  HIT HOME KEY TO RE-CENTER and RE-DRAW MAP  |**");
        frameRow(s, 25, 11);
    }
}

// Without `follow`, positIndex must already be the entry just stored, as it is compared with the
// tracked one. The test of the coordinates is written as a negation so that a NaN, which fails
// every comparison, is turned away as well.
bool followTracked(Station& s, bool follow, double lat, double lon) {
    auto& op = s.op;
    if (!follow && !(op.trackedIndex >= 0 && op.trackedIndex == op.positIndex)) return false;
    // A damaged report's position off the earth would leave the map with no centre.
    if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180)) return false;
    const double range = op.viewRange;
    // Degrees of longitude get shorter away from the equator, so dividing by the cosine of the
    // latitude widens this limit to cover a like distance.
    const double lonLimit = range / (75 * s.map.cosLat);
    const double latLimit = 0.7 * range / 75;
    auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
    // One axis per call, longitude first; the station ends 0.8 of the limit from the centre.
    if (std::fabs(op.centerLon - lon) > lonLimit) {
        op.centerLon = static_cast<float>(lon - 0.8 * lonLimit * sign(op.centerLon - lon));
        op.centerLat = static_cast<float>(lat);
        return true;
    }
    if (std::fabs(op.centerLat - lat) > latLimit) {
        // The new centre lies beyond the station, which leaves it room to go on in the same
        // direction. With range 32 the limit is 0.299: from centre 40, a station at 40.5 moves the
        // centre to 40.5 + 0.239 = 40.739.
        op.centerLat = static_cast<float>(lat - 0.8 * latLimit * sign(op.centerLat - lat));
        op.centerLon = static_cast<float>(lon);
        return true;
    }
    return false;
}

}  // namespace zolt
