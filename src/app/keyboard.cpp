/*
 * Takes one key or mouse event per step and sends it to the command it stands for. keyboardStep
 * reads the key, or has mouseKey translate a mouse event into one, then passes it on by length:
 * one character for a command letter, two with a leading zero byte for a function, arrow or Alt
 * key. What a key does can depend on the current screen, the hooked index and the help strip.
 * Housekeeping runs after the command, because it judges the screen the key has led to.
 */
#include "app/keyboard.h"

#include "app/menus.h"
#include "df/fade_points.h"
#include "dx/dx_cluster.h"
#include "forms/text.h"
#include "help/help.h"
#include "lists/list_screens.h"
#include "lists/station_select.h"
#include "lists/status_rows.h"
#include "lists/table_ops.h"
#include "map/map_keys.h"
#include "map/plot.h"
#include "objects/grid_locator.h"
#include "objects/net_control.h"
#include "objects/position_entry.h"
#include "paths/path_advice.h"
#include "platform/keyboard.h"
#include "setup/config.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/gate_link.h"
#include "symbols/symbol_menus.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"
#include "traffic/beacon_text.h"
#include "traffic/bulletins.h"
#include "traffic/mail.h"
#include "traffic/messages.h"
#include "weather/wx_display.h"
#include "weather/wx_menu.h"

namespace zolt {

namespace {

using namespace platform;

// Arrows, wheel and clicks all ask this test, so they agree on which screens are lists.
bool isListScreen(const std::string& cur) {
    return cur == "LSL" || cur == "LSH" || cur == "LSD" || cur == "POSITS";
}

// The amounts are degrees. Longitude counts positive to the west, so a move to the right is
// negative.
void moveCursorBy(Station& s, double dLat, double dLon) {
    s.op.cursorLat += static_cast<float>(dLat);
    s.op.cursorLon += static_cast<float>(dLon);
    drawCursor(s);
}

void oneCharKey(Station& s, char k) {
    const double step = 1.0 / s.op.pixPerDeg;
    switch (k) {
        case '\r':
            hookCommand(s);
            break;
        case 'A':
            showAllList(s);
            break;
        case 'B':
            showBulletins(s);
            break;
        case 'C':
            controlsMenu(s);
            break;
        case 'D':
            // Index 0 is not deleted here but falls through to the lists, while Ins accepts it; -1
            // means nothing is hooked.
            if (s.op.hookedIndex > 0) {
                removePosit(s, s.op.hookedIndex);
                redrawMap(s);
            } else if (s.cfg.dxMode) {
                showDxMail(s);
            } else {
                showDigis(s);
            }
            break;
        case 'E': {
            int removed = 0;
            eraseOutgoingLine(s, removed);
            break;
        }
        case 'F':
            fileMenu(s);
            break;
        case 'G':
            gotoKey(s);
            break;
        case 'H':
            showHeard(s);
            break;
        case '?':
            helpMenu(s);
            break;
        case 'I':
            inputsMenu(s);
            break;
        case 'Y':
            showGateScreen(s);
            break;
        case 'J':
            justOneSymbol(s);
            break;
        case 'K':
            killIncomingLine(s);
            break;
        case 'L':
        case '>':
            showLatest(s);
            break;
        case 'M':
            mapMenu(s);
            break;
        case 'N':
            nextWeatherStation(s);
            break;
        case 'O':
            operationsMenu(s);
            break;
        case 'P':
            showPosits(s);
            break;
        case 'Q':
            quitCommand(s);
            break;
        case 'R':
            readMail(s);
            break;
        case ' ':
        case '#':
        case '*':
            mapKey(s, std::string(1, k));
            break;
        case 'S':
            composeMessage(s);
            break;
        case 'T':
            trafficKey(s);
            // keyboardStep stored the T before this call, so the clearing has to follow the
            // handler to last.
            s.op.lastKey.clear();
            break;
        case 'U':
            showPathAdvice(s);
            changeUnprotoPath(s);
            break;
        case 'V':
            showView(s);
            break;
        case 'W':
            wxMenu(s);
            break;
        case 'X':
            transmitNow(s);
            break;
        case '+':
            cycleStation(s, 1);
            break;
        case '-':
            cycleStation(s, -1);
            break;
        case '6':
            moveCursorBy(s, 0, -20 * step);
            break;
        case '4':
            moveCursorBy(s, 0, 20 * step);
            break;
        case '8':
            moveCursorBy(s, 20 * step, 0);
            break;
        case '2':
            moveCursorBy(s, -20 * step, 0);
            break;
        case '\t':
            showSetupSummary(s);
            break;
        case '\x0e':  // Ctrl-N
            toggleNetcon(s);
            break;
        case '\x1b':
            s.op.cursorLat = s.op.centerLat;
            s.op.cursorLon = s.op.centerLon;
            drawCursor(s);
            break;
        default:
            break;  // keys of later additions, and keys not in the table
    }
}

// For keys of two bytes, the second being the scan code. The arrows move 5 pixels, a quarter of
// the digit keys' step.
void twoCharKey(Station& s, const std::string& key) {
    const double step = 5.0 / s.op.pixPerDeg;
    const std::string& cur = s.op.currentScreen;
    // Through unsigned char, as codes from 128 up would be negative where char is signed.
    int code = static_cast<unsigned char>(key[1]);
    switch (code) {
        case scan::Right:
            moveCursorBy(s, 0, -step);
            return;
        case scan::Left:
            moveCursorBy(s, 0, step);
            return;
        case scan::Up:
        case scan::Down:
            // A list takes the arrows first, then an open help strip, then the map cursor. Up is
            // -1 for rows but a positive step in latitude.
            if (isListScreen(cur))
                moveListCursor(s, code == scan::Up ? -1 : 1);
            else if (s.screens.helpStripIndex != 0)
                scrollHelpStrip(s, code == scan::Up ? -1 : 1);
            else
                moveCursorBy(s, code == scan::Up ? step : -step, 0);
            return;
        case scan::Ins:
            if (s.op.hookedIndex >= 0) repositionHooked(s);
            return;
        case scan::F1:
            helpMenu(s);
            return;
        case scan::F5:
            addFadePoint(s);
            return;
        case scan::End:
        case scan::F3:
        case scan::F4:
        case scan::F9:
            mapKey(s, key);
            return;
        default:
            break;
    }
    // The table is indexed by letter from A: Alt-F is entry 5.
    if (code == scan::Alt['A' - 'A']) {
        allDxCalls(s);
    } else if (code == scan::Alt['F' - 'A']) {
        selectSpotFilter(s);
    } else if (code == scan::Alt['B' - 'A']) {
        editBeaconText(s);
    } else if (code == scan::Alt['E' - 'A']) {
        if (cur == "BLTNS") eraseBulletins(s);
    } else if (code == scan::Alt['G' - 'A']) {
        toggleGridMode(s);
    } else if (code == scan::Alt['I' - 'A']) {
        // Switching on also forces the two modes below; switching off does not bring their old
        // values back. The TNC is set up after the switches have changed.
        s.sw.spclOnly = !s.sw.spclOnly;
        if (s.sw.spclOnly) {
            s.cfg.dxMode = false;
            s.cfg.bcnsMode = true;
        }
        initTnc(s);
        showSetupSummary(s);
    } else if (code == scan::Alt['S' - 'A']) {
        setupMenu(s);
    }
}

bool isPagingKey(const std::string& key) {
    int code = static_cast<unsigned char>(key[1]);
    return code == scan::PgUp || code == scan::PgDn || code == scan::CtrlPgUp ||
           code == scan::CtrlPgDn || code == scan::Home;
}

// The keys that keep the help strip: the arrows that scroll it and the help keys that open it.
bool keepsHelpStrip(const std::string& key) {
    using namespace platform;
    return key == "?" || key == extendedKey(scan::F1) || key == extendedKey(scan::Up) ||
           key == extendedKey(scan::Down);
}

// Declared ahead because mouseKey runs it for clicks that return no key.
void housekeeping(Station& s, const std::string& key);

// What a mouse event does, as the key that does the same: the wheel pages a list or zooms
// the map (away from the user: the previous page, the closer view); a click on the map
// moves the cursor there and, on a station, is Enter; a click on a list's line moves the
// list cursor there. A click that moved the cursor has done its work and stands for the
// cursor key it replaces; one that does nothing gives no key.
std::string mouseKey(Station& s, const platform::MouseEvent& m) {
    using platform::MouseEvent;
    using platform::extendedKey;
    const std::string& cur = s.op.currentScreen;
    if (m.kind != MouseEvent::Kind::Click) {
        const bool up = m.kind == MouseEvent::Kind::WheelUp;
        if (isListScreen(cur)) return extendedKey(up ? scan::PgUp : scan::PgDn);
        // Reversed against the lists: on the map PgDn is the closer view.
        return extendedKey(up ? scan::PgDn : scan::PgUp);
    }
    if (cur == "MAP") {
        if (mapClick(s, m.x, m.y)) return "\r";
        // The empty result makes keyboardStep return early, so the last key and the housekeeping
        // are dealt with here.
        s.op.lastKey = extendedKey(scan::Right);
        housekeeping(s, s.op.lastKey);
        return "";
    }
    if (isListScreen(cur)) {
        const int rows = listClick(s, m.y);
        if (rows == 0) return "";
        s.op.lastKey = extendedKey(rows < 0 ? scan::Up : scan::Down);
        housekeeping(s, s.op.lastKey);
    }
    return "";
}

void housekeeping(Station& s, const std::string& key) {
    s.tm.lastKeyTime = s.now();
    if (netControlActive(s)) netconBanner(s);
    if (!keepsHelpStrip(key)) endHelpStrip(s);
    // The hook and the map modes last just while the map is shown: P with a station hooked opens
    // the list, then the hook goes back to -1.
    if (s.op.currentScreen != "MAP") {
        s.op.hookedIndex = -1;
        s.map.bordersMode = false;
        s.map.hierarchyMode = false;
        s.map.showAll = true;
    }
    if (s.op.currentScreen == "VIEW") showViewBanner(s);
}

}  // namespace

// Repeats with the keys for as long as the flag is set, since nothing here clears it, but not
// within 10 seconds: after a notice at 100 s, a key at 105 s shows nothing and one at 111 s shows
// it again.
void bulletinNotice(Station& s) {
    if (!s.traffic.newBulletin || !elapsed(s.now(), s.tm.bulletinNoticeTime, 10)) return;
    auto& g = s.gfx();
    const std::string text = " NEW BULLETIN! CK B-PAGE ";
    g.printAt(1, 18, text);
    int h = g.cellHeight();
    // Column 18 starts after 17 cells of 8 pixels, at x 136; the 25 characters end at 335.
    g.box(17 * 8, 0, (17 + static_cast<int>(text.size())) * 8 - 1, h - 1, 13);
    for (double f : {200.0, 700.0, 1500.0}) s.tone(f, 3);
    s.tm.bulletinNoticeTime = s.now();
}

void keyboardStep(Station& s) {
    std::string key = s.io.keys().read();
    // The mouse only when no key waits: each of its events is the key it stands for.
    if (key.empty()) {
        if (auto m = s.io.keys().readMouse()) key = mouseKey(s, *m);
    }
    // Set on every step, even to empty, and before the change to upper case, so it holds the key
    // as typed.
    s.op.answer = key;
    // Stands before the return for no key, so the readout comes once typing has paused for 0.1 s,
    // without waiting for another key.
    if (s.op.cursorReadoutDue && elapsed(s.now(), s.tm.lastKeyTime, 0.1)) {
        s.op.cursorReadoutDue = false;
        drawCursor(s);
    }
    if (key.empty()) return;
    // Two-byte keys are left alone, as a scan code of 97 would turn into 65.
    if (key.size() == 1) key = upper(key);
    s.op.lastKey = key;

    if (key.size() == 1) {
        char k = key[0];
        // The odd digits recall views and then find no case in oneCharKey; the even ones move the
        // cursor.
        if (k == '1' || k == '3' || k == '5' || k == '7' || k == '9') recallSavedView(s, k - '0');
        oneCharKey(s, k);
    } else if (key.size() == 2 && key[0] == '\0') {
        if (isPagingKey(key)) {
            // The first handler to return true keeps the key; the map gets what both lists
            // decline.
            if (!pageKey(s, key) && !dxMailPageKey(s, key)) mapKey(s, key);
        } else {
            twoCharKey(s, key);
        }
    }
    housekeeping(s, key);
    bulletinNotice(s);
}

}  // namespace zolt
