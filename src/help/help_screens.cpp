// The help menu and its text screens.
#include <initializer_list>

#include "forms/number_form.h"
#include "forms/text.h"
#include "help/help.h"
#include "lists/status_rows.h"
#include "paths/path_advice.h"
#include "platform/memory.h"
#include "station/prompt.h"
#include "station/station.h"
#include "symbols/symbols.h"

namespace zolt {

namespace {

using Lines = std::initializer_list<const char*>;

// Boxes are placed in pixels and text in rows counted from 1, so row r covers pixels (r - 1) * h
// to r * h - 1. Asking the graphics for h keeps the frames on their text when the cell height
// differs.
int rowHeight(Station& s) {
    return s.gfx().cellHeight();
}

// A text screen's start: the screen cleared and named.
void textScreen(Station& s, const char* name) {
    // Clearing wipes whatever was shown before, so the screen name and the traffic flag must
    // change with it. Other code acts on the name: findStation takes any name beginning with "L"
    // for the LATEST list, and endHelpStrip redraws only on "MAP", so a new text screen needs a
    // name that avoids both.
    s.gfx().cls();
    s.op.currentScreen = name;
    s.traffic.trafficShown = false;
}

// The title of a text screen at column 3 of its row, over a filled box `filled` pixels high
// (before the CGA scaling), or in the outline of rows 1-2 when `filled` is 0.
void titled(Station& s, const char* name, int row, const std::string& title, int colour,
            int filled = 0) {
    auto& g = s.gfx();
    // Must come before any drawing, because it clears the screen. The box follows and the title is
    // printed last, since a filled box drawn after the title would cover it.
    textScreen(s, name);
    const int right = platform::Graphics::kWidth - 1;
    if (filled > 0)
        g.fillBox(0, 0, right, static_cast<int>(filled * s.op.aspectY), colour);
    else
        g.box(0, 0, right, 2 * rowHeight(s) - 1, colour);
    g.printAt(row, 3, title);
}

// Lines one per row from `row` on; the row after the last.
int printRows(Station& s, int row, Lines lines) {
    // The row count comes from the list itself, so callers place frames and prompts from the
    // returned row instead of a fixed number. Nothing stops the rows at the bottom of the screen:
    // a longer list runs into whatever the caller prints below it.
    for (const char* l : lines) s.gfx().printAt(row++, 1, l);
    return row;
}

// A frame around text rows first..last.
void frameRows(Station& s, int first, int last, int colour) {
    // Both rows are included: with cells 16 pixels high, rows 5..23 give a box from y = 64 to y =
    // 367.
    int h = rowHeight(s);
    s.gfx().box(0, (first - 1) * h, platform::Graphics::kWidth - 1, last * h - 1, colour);
}

// Writes on row 1 from column 52, to the right of the titles. It has to run after titled, which
// clears the screen and draws its box through the same row.
void printMemory(Station& s) {
    platform::MemoryFigures m = platform::memoryFigures();
    s.gfx().printAt(1, 52, " Memory:" + numText(m.availableMb) + numText(m.unusedMb));
}

}  // namespace

void showKeySummary(Station& s) {
    auto& g = s.gfx();
    titled(s, "HELP", 1, " HELP vr " + s.op.versionText + " ", 14);
    int h = rowHeight(s);
    // The 21 lines fill rows 3..23, so end is 24. The boxes and the DX lines below rely on fixed
    // rows within this list: a line added or removed moves the text but not the box edges at 2, 10
    // and 17 rows.
    int end = printRows(
        s, 3,
        {" DISPLAY SCREENS:    OTHER COMMANDS:       SPECIAL FUNCTIONS:",
         " A - ALL BCNS        G - Goto TRACK        TAB - Shows CONTROLS and SETUP",
         " B - BULLETINS       J - Just one symbol   ",
         " D - Digi's used     N - Next WX stn       F1  - HELP menu (or ?) ",
         " H - HEARD log       Q - Quit              F9  - Center Map on all stations",
         " L - LATEST Bcns     U - Unproto via digi  ",
         " P - POSITIONS       V - View all packets  DX cluster mode in CONTROLS menu",
         " R - READ traffic    X - XMT all pkts      DF commands in INPUT menu",
         " MAJOR MENUS:        MSG TRAFFIC CMDS:     ALTERNATE KEYS:      ",
         " C - CONTROLS        E - Erase TO          alt-B Alter BEACON text",
         " F - FILES           K - Kill FROM         alt-S SETUP and CONFIG save",
         " I - INPUT POS/DF    S - Send              alt-G GridSQ format for MIR/SAREX",
         " M - MAP FUNCTIONS   T - Traffic display   alt-I Ignore all but SPCL ",
         " O - OPERATIONS          (also Xmts tfc)",
         " W - WEATHER CMDS        (if already on)",
         " SpaceBar # or * - Display MAP (#/* will display only OBJ's marked on P-List) ",
         " White Arrows    - Move cursor (shift moves 5 times faster)    ",
         " Home            - Home screen to cursor.   ESC - Escape cursor to center     ",
         " PgDn/Up  (ctrl) - ZOOM in/out (ctrl zooms by factor of 8)     ",
         " End (or 1,3...9)- Draw Map in Ur configFile or saved in keys 1,3,5,7 and 9 ",
         " Return or (+/-) - Hook/Unhook (select) station. (+/- cycle through all objects)"});
    // The three command columns of the two key blocks, then the map keys below them.
    for (auto [x1, x2] : {std::pair{0, 159}, {160, 335}, {336, 639}}) {
        // With columns 8 pixels wide, the three x ranges are text columns 1-20, 21-42 and 43-80.
        // The upper boxes hold rows 3..10 and the lower ones rows 11..17, each starting with a row
        // of headings.
        g.box(x1, 2 * h, x2, 10 * h - 1, 15);
        g.box(x1, 10 * h, x2, 17 * h - 1, 15);
    }
    // Rows 18 to end - 1, the map keys, which run over the full width and so get one box.
    g.box(0, 17 * h, 639, (end - 1) * h - 1, 15);
    printMemory(s);
    // DX mode changes the printed list in place, so this must follow printRows. The texts for rows
    // 4 and 6 are at least as long as the words they replace, leaving no old letters behind, and
    // end by column 20, inside the first box. Rows 16 and 17 are blank from column 44 in the list.
    if (s.cfg.dxMode) {
        g.printAt(4, 2, "A - ALL DX spots");
        g.printAt(6, 2, "D - DX Message List");
        g.printAt(16, 44, "alt-A All DX Calls");
        g.printAt(17, 44, "alt-F Filter DX spots");
    }
}

void showNewUserHelp(Station& s) {
    auto& g = s.gfx();
    // The filled box is 51 pixels high before scaling because this title stands on row 3, not on
    // row 1.
    titled(s, "HELPNEW", 3, " SIMPLIFIED HELP FOR NEW USERS ", 14, 51);
    int end = printRows(
        s, 5,
        {" ZOLT operates around several primary display screens.  These screens display",
         " either the ZOLT MAPs or information accumulated on all packets heard.   Hit",
         " the SPACE BAR to see the map or the following keys for other displays:", "",
         "     L - LATEST Beacons     D - DIGI's used     R - READ TRAFFIC",
         "     P - POSITIONS list     H - HEARD log       V - VIEW all packets", "",
         " Message TRAFFIC can be displayd using the T command and managed as follows:", "",
         "     S - SEND traffic       K - KILL traffic    E - ERASE outgoing lines       ", "",
         " Most other ZOLT functions are accessed in the following SUB MENU's", "",
         "     C - CONTROLS           F - FILES           I - INPUT POSITIONS",
         "     M - MAP FUNCTIONS      O - OPERATIONS      W - WEATHER Functions",
         "     F1- HELP MENU !!!", "",
         " This screen will NOT show again, unless you select NEW on the F1-HELP menu.", ""});
    // The 19 lines take rows 5..23 and end is 24, so the frame closes just above the prompt, which
    // gets the row returned by printRows.
    frameRows(s, 5, end - 1, 15);
    g.printAt(end, 1, " Hit RETURN/ENTER key to continue...");
    // Holds the page until a line is entered; what was typed is thrown away. Without this wait the
    // function would return at once, as the other text screens do.
    readLine(s);
}

void showInfoPage(Station& s) {
    titled(s, "INFO", 1, " INFORMATION ", 5, 18);
    // These 19 lines fill rows 3..21 and the frame takes its bottom from end - 1, so text can be
    // added here without touching the box.
    int end = printRows(
        s, 3,
        {" ZOLT stores new BCNS in the ALL list in sequence  and maintains a LATEST list.",
         " Posits are saved in the P-list. White objects are automatic, purple are manual",
         " yellow are yours, blue are weather, cyan are dead reckoned and gray are old.", "     ",
         " ZOLT not only plots mobiles with  GPS/LORAN interfaced to their TNC,  but also",
         " displays manual posits.  The position of a vehicle entered by one station will",
         " be displayed and dead reckoned on all screens until the next update.   You can",
         " disable DR'ing if desired.   This tracking is ideal for public service events!", "",
         " ZOLT is ideal for SKYWARN, DX and FOX hunting.   WX stations show up blue with",
         " wind spd/direction.  Other WX symbols can show severe WX conditions.   Add the",
         " ULTIMETR-II WXstation option for automatic WX reporting.  See README.WX.  ZOLT",
         " can display automatic Doppler DF bearings.   See README.DF.   ZOLT will map DX",
         " spots from DX clusters. See README.DX.  Use J key to show only one symbol type",
         " at a time.  ZOLT is ideal for DX if stations put GridSQ's or LAT/LONG in their",
         " BTexts.   Alt-G will set up ZOLT for reporting via MIR/SAREX.  See README.SAT.", "",
         " Use V to VIEW all packets or R to READ mail.   Use COMM under  OPERATIONS menu",
         " to use your TNC in dumb terminal mode, but with ZOLT processing dissabled."});
    frameRows(s, 3, end - 1, 15);
}

void showMoreHelp(Station& s) {
    auto& g = s.gfx();
    titled(s, "MORE", 1, " MORE HELP... ", 14);
    // The 22 lines, counting the blank last one, fill rows 3..24 and leave row 25 for the time
    // note. The list is therefore at its full length: one more line would be overwritten by that
    // note.
    int end = printRows(
        s, 3,
        {" ZOLT works best at 9600 baud.   See README.map on how to customize maps.   See",
         " other README.xxx files.  Use 145.79 MHz if available in your area to aid cross",
         " country  ZOLT travelers.  Look for bulletins to  ZOLT @ USA.  Share your disk.",
         "",
         " ZOLT monitors the channel for BCNs, POSITS, OBJECT reports, and ZOLT messages.",
         " It accumulates a list of all stations and all BEACONS and places all positions",
         " on the map.  ZOLT sends data as UI frames, using a decaying period so that old",
         " data fades away.  The packet period doubles after each transmission, resulting",
         " in 10 the first hour, 2 the second and only 2 more all day! The ToGo box shows",
         " time to next Xmission. On start-up, ZOLT automatically Queries a response from",
         " all stations.  To Query just one station, send it a message with '?ZOLT'.",
         "",
         " Add objects on the map using the cursor and MAP-ADD.   Xmit all packets at any",
         " time using the X key.   Only BEACON, ZOLT, CQ, ID, SKYWRN and MAIL packets are",
         " processed unless you select OTHER. One line msgs can be sent to other stations",
         " using the S key.  Use K to Kill incomming and E to Erase outgoing traffic.  DF",
         " bearings (entered using INPUT-D) will show up as bright yellow lines.   For  a",
         " quick demo, use the  FILE-LOAD and the FILE-REPLAY commands.  See  README.QIK.",
         " Small yellow crosses mark  map centers for maximum  initial viewing size.  Use",
         " the MAP-FEATURES to toggle on/off map features (Roads,Lines,Water,Calls, etc).",
         " You may toggle on/off the automatic loGing of BEACONS and POSITS to disk.",
         ""});
    g.printAt(25, 1,
              " ***** all times are in DATE-TIME-GROUP format (DAY-HOUR-MIN (DDHHMM) ******");
    // Row 1 is outside the frame drawn next, which starts at row 3, so the figures stay beside the
    // title.
    printMemory(s);
    frameRows(s, 3, end - 1, 15);
}

void showTncNotes(Station& s) {
    // Uses textScreen directly because this page has no title. Its text still starts on row 3, and
    // the frame starts on row 1, enclosing the two blank rows above it.
    textScreen(s, "AEA");
    int end = printRows(
        s, 3,
        {" AEA TNC's are not TAPR-2 compatible.  ZOLT tries to set up your TNC for simple",
         " display of monitored packets as follows:  W3XYZ>ZOLT,DIGI1*,DIGI2:............",
         " therefore it turns off extra linefeeds, timestamps, and other special headers:",
         "",
         "    TAPR COMMAND   AEA PK-232 CMD   Function",
         "    ------------   --------------   ------------------------------- ",
         "    MON ON         MON 1 (2 for DX) Sets up MONITOR function",
         "    SCR 0          ACRDISP 0        Turns off screen length limiter ",
         "    LFADD off      ALFP off         Turns off outgoing Linefeeds",
         "    AUTOLF off     ALFD off         Turns off incomming LineFeeds",
         "    MST off        MST off          Turns Time Stamp off",
         "    HEA off        HEA off          Turns Header line off",
         "",
         " If you have your PK232 battry removed for PACKRAT,  you must first use the OPS",
         " COMM command to setup your TNC autobaud.  Hit several ***'s until the TNC res-",
         " ponds.  Then hit ESC to return to ZOLT. In ZOLT, hit alt-S and T to initialize",
         " the TNC.  Also AEA dualport TNCs toggle HF/VHF, so they will not switch bands.",
         " Some programs leave the AEA TNC in HOST mode.   This will not work with  ZOLT!",
         " Make your TNC work with any dumb-terminal program, and it will work with ZOLT!",
         ""});
    frameRows(s, 1, end - 1, 14);
}

void helpMenu(Station& s) {
    // The answer is compared with single capital letters. Any other answer matches no branch, and
    // nothing more is drawn or changed here.
    std::string k =
        menuPrompt(s, "HELPs:  AEA Digi Files Help Info Logo More NEW On-screen Symbols");
    if (k == "A") {
        showTncNotes(s);
    } else if (k == "D") {
        // The advice comes first and row 24 is written after it, so the status row is the last
        // thing put on the screen.
        showPathAdvice(s);
        statusRow24(s);
    } else if (k == "F") {
        readmeViewer(s);
    } else if (k == "H") {
        showKeySummary(s);
    } else if (k == "I") {
        showInfoPage(s);
    } else if (k == "L") {
        showTitleScreen(s);
    } else if (k == "M") {
        showMoreHelp(s);
    } else if (k == "N") {
        showNewUserHelp(s);
    } else if (k == "O") {
        // The index must be set before the call, because showHelpStrip reads 0 as off and would
        // draw the cursor read-out. Starting at 1 also sets the sequence 1, 4, 7 that scrolling
        // keeps to. The screen name stays as it was, since the strip is drawn over the current
        // screen.
        s.screens.helpStripIndex = 1;
        showHelpStrip(s);
    } else if (k == "S") {
        // Clears and names the screen before the chart is drawn; in the other order the chart
        // would be wiped.
        textScreen(s, "SYMBOLS");
        drawSymbolChart(s);
    }
}

}  // namespace zolt
