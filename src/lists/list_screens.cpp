/*
 * Draws the list screens and handles their paging and cursor. A list key goes through showListFor
 * to a drawing function, which clears and names the screen, has pageRange correct the page start,
 * and prints the entries from row 6 on. Paging keys merely change the page start and have the list
 * drawn again, so the correction happens during drawing. The paged screens rest on one relation,
 * row = index - first + 6, which listCursorIndex reverses to find the entry under the cursor. The
 * screen's name and the last key, both kept in the station's state, decide what a later key or a
 * changed line does.
 */
#include "lists/list_screens.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/status_rows.h"
#include "map/projection.h"
#include "platform/keyboard.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/tables.h"
#include "traffic/messages.h"

namespace zolt {

namespace {

// The step between pages, one less than the lines a page shows. Start 0 shows entries 0 to 16 on
// rows 6 to 22, and the next page starts at 16, so the last line is repeated at the top.
constexpr int kPageLines = 16;
const char* kHookHint = " Hook with cursr & Enter ";
const char* kStationRule =
    "--------  ------ ---------------------------------------------------------------";

// Rows and columns count from 1 and a cell is 8 pixels wide: column 54 with length 10 gives x 424
// to 503. The right edge is held at 639, the last pixel of the screen.
void frameText(Station& s, int row, int col, int len, int colour) {
    auto& g = s.gfx();
    int h = g.cellHeight();
    g.box((col - 1) * 8, (row - 1) * h, std::min(639, (col - 1 + len) * 8 - 1), row * h - 1,
          colour);
}

// LATEST, HEARD and DIGIPEATERS share one page, since they run over the same entries; turning it
// on one of them moves the others too.
Page& pageFor(Station& s, std::string_view key) {
    if (key == "P") return s.screens.posits;
    if (key == "A") return s.screens.all;
    return s.screens.latest;
}

}  // namespace

void printLines(Station& s, int row, const std::vector<std::string>& lines) {
    auto& g = s.gfx();
    g.locate(row, 1);
    for (const auto& l : lines) {
        // A full line leaves its wrap pending; an empty line after it is a line of its own.
        if (l.empty() && g.cursorCol() > platform::Graphics::kCols) g.newline();
        g.print(l);
        // A line of 80 characters fills its row and wraps by itself, so a newline after it would
        // leave a blank row. An empty line also gives remainder 0, hence its own test.
        if (l.empty() || l.size() % 80 != 0) g.newline();
    }
}

// The name is more than a label: pageKey, showListLine and hookCommand compare it to decide how to
// act, so a new screen needs its name added there.
void listFrame(Station& s, const char* name, int colour) {
    auto& g = s.gfx();
    g.cls();
    s.op.currentScreen = name;
    s.traffic.trafficShown = false;
    g.box(0, 0, 639, static_cast<int>(32 * s.op.aspectY), colour);
}

// Takes back a single page when the start lies past the end, which undoes one PgDn too many: with
// 20 entries, a start of 32 becomes 16 and the last index 20. The test for a negative start comes
// second because that subtraction can go below 0 on a short list. The corrected start is written
// back through the reference, so callers must use it after the call.
int pageRange(Station& s, int& first, int count) {
    if (first > count) first -= kPageLines;
    if (first < 0) first = 0;
    int last = std::min(first + kPageLines, count);
    if (count > kPageLines) {
        // Start 0 gives 14/16, page 1; start 16 gives 30/16, page 2. The number of pages agrees
        // with PgDn: 32 entries make 3 pages, as index 32 stands alone on the page starting at 32.
        int page = static_cast<int>(basicInt((first + 14) / 16.0)) + 1;
        int pages = static_cast<int>(basicInt(count / 16.0)) + 1;
        s.gfx().printAt(5, 71, "Pg " + std::to_string(page) + " of " + std::to_string(pages) + " ");
    }
    return last;
}

// The start position is on row 5, just above the list: at aspect 1, y 62 falls in the row from 56
// to 69. Nothing can be hooked there until one Down brings the cursor to row 6. The old circle is
// not erased, because the callers have just cleared the screen.
void resetListCursor(Station& s, int x) {
    s.screens.cursorX = x;
    s.screens.cursorY = 62 * s.op.aspectY;
    s.screens.cursorShown = true;
    s.gfx().circle(x, s.screens.cursorY, 4, 14);
}

// The circle is erased at the stored position before that changes, so code that sets cursorY
// itself must erase the old circle first. With 0 rows the cursor is simply drawn again where it
// is.
void moveListCursor(Station& s, int rows) {
    auto& sc = s.screens;
    auto& g = s.gfx();
    g.circle(sc.cursorX, sc.cursorY, 4, 0);
    double step = 14 * s.op.aspectY;
    // Kept on the screen; off the list rows it simply hooks nothing.
    sc.cursorY = std::clamp(sc.cursorY + rows * step, 0.0, 24 * step);
    g.circle(sc.cursorX, sc.cursorY, 4, 14);
}

// Gives an index by position alone, which may lie past the end of the list; callers compare it
// with their count. The 2 pixels added keep a sum of steps that falls slightly short from counting
// as the row above. At aspect 1, y 90 gives (90 - 62 + 2) / 14 = 2, thus index first + 1 on row 7.
int listCursorIndex(Station& s, int first) {
    double step = 14 * s.op.aspectY;
    int index =
        first - 1 + static_cast<int>(basicInt((s.screens.cursorY - 62 * s.op.aspectY + 2) / step));
    int row = index - first + 6;
    return row >= 6 && row <= 22 ? index : -1;
}

// Whether full lines are shown depends on the last key, not on a parameter, so lastKey must be set
// before the call. Full lines longer than 80 characters wrap onto further rows.
void showLatest(Station& s) {
    auto& g = s.gfx();
    auto& t = s.tab;
    listFrame(s, "LSL", 2);
    g.printAt(2, 5,
              s.cfg.dxMode ? " LATEST  packet  from  each  station  "
                           : " LATEST BCNS time of latest receipt ");
    g.printAt(2, 54, kHookHint);
    g.printAt(4, 1,
              "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
    g.printAt(5, 1, kStationRule);
    Page& p = s.screens.latest;
    p.last = pageRange(s, p.first, t.latestCount);
    bool whole = s.op.lastKey == ">";
    std::vector<std::string> lines;
    for (int i = p.first; i <= p.last; ++i)
        lines.push_back(whole ? rtrim(t.LatestList.line(i))
                              : std::string(left(t.LatestList.line(i), 80)));
    if (p.last >= t.latestCount) lines.push_back(spaces(80));
    printLines(s, 6, lines);
    resetListCursor(s, 131);
}

void showHeard(Station& s) {
    auto& g = s.gfx();
    auto& t = s.tab;
    listFrame(s, "LSH", 4);
    g.printAt(2, 5, " HEARD LOG (per hour for last 24 hrs) ");
    g.printAt(2, 60, " Use F1 for HELP ");
    g.printAt(5, 1,
              "--------- ----------------------------------------------------------------------");
    // At most 23 hours fit: 10 columns for the name and 3 for each hour make 79. With hourCount 25
    // the columns run from hour 25 on the left down to hour 3.
    int newest = std::clamp(t.hourCount, 0, 25);
    int oldest = std::max(1, newest - 22);
    std::string heading = "Time(Hrs) ";
    // Slot 0 of an hour's row holds the number for the heading, and the stations' counts start at
    // slot 1. Keeping two characters from the right aligns the figures: 7 becomes " 7" and 12
    // stays "12".
    for (int h = newest; h >= oldest; --h)
        heading += std::string(right(" " + std::to_string(t.HeardLog[h][0]), 2)) + " ";
    g.printAt(4, 1, left(heading, 80));
    Page& p = s.screens.latest;
    p.last = pageRange(s, p.first, t.latestCount);
    // Index 0 has no count, because that slot holds the heading's number. It is skipped but still
    // takes up row 6 on the first page, so index 1 is on row 7 and the cursor finds the same entry
    // as on the other lists.
    for (int i = std::max(1, p.first); i <= p.last; ++i) {
        std::string row(left(t.LatestList.line(i), 10));
        for (int h = newest; h >= oldest; --h) {
            int n = i < 80 ? t.HeardLog[h][i] : 0;
            row +=
                n == 0 ? std::string(" . ") : std::string(right(" " + std::to_string(n), 2)) + " ";
        }
        g.printAt(i - p.first + 6, 1, left(row, 80));
    }
    resetListCursor(s, 76);
}

// A line has room for one flag, so the order of the tests is their rank: a station both tracked
// and marked shows T. The range test guards the read of positMarked.
char positFlag(const Station& s, int index) {
    if (index == s.op.trackedIndex) return 'T';
    if (index == s.op.alarmIndex) return 'A';
    if (index >= 0 && index <= 80 && s.tab.positMarked[index] != 0) return '#';
    return ' ';
}

namespace {
// An empty code lets the line through. "L" is taken as a test of age and is not compared with the
// symbol in column 44.
bool hasSymbol(Station& s, const std::string& line, std::string_view code) {
    if (code.empty()) return true;
    if (code == "L") return stampAge(s, cols(line, 11, 16), ' ') <= 2;
    return cols(line, 44, 44) == code;
}
}  // namespace

// The page is worked out over the whole list and the symbol filter applied within it, so a
// filtered page may show few lines or none while more follow on the next.
void showPosits(Station& s, std::string_view onlySymbol) {
    auto& g = s.gfx();
    auto& t = s.tab;
    listFrame(s, "POSITS", s.sw.fineFilter ? 1 : 3);
    g.printAt(2, 3,
              s.sw.fineFilter ? " P-Filter=30 ft and all WX/DF data will be saved "
                              : " POSITIONS  (80 yard Pos filter is on)  ");
    if (s.op.gridMode) {
        g.printAt(2, 2, "  POSIT VIA GRIDSQUARE  (");
        frameRow(s, 2, 14);
    }
    g.printAt(2, 54, kHookHint);
    g.printAt(4, 1, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
    g.printAt(5, 1,
              "--------- ------ ------- ------------------$--- --- ----------------------------");
    Page& p = s.screens.posits;
    p.last = pageRange(s, p.first, t.positCount);
    std::vector<std::string> lines;
    for (int i = p.first; i <= p.last; ++i) {
        const std::string& l = t.PositList.line(i);
        if (!hasSymbol(s, l, onlySymbol)) continue;
        // Nine characters of name, the flag in column 10 and columns 11 to 80 make exactly 80, the
        // width at which printLines leaves the line break to the wrap.
        lines.push_back(padTo(left(l, 9), 9) + positFlag(s, i) + std::string(cols(l, 11, 80)));
    }
    if (p.last >= t.positCount) lines.push_back(spaces(80));
    printLines(s, 6, lines);
    // Two track entries count as one percent: 75 entries show as 37, and 200 as 100.
    std::string memory = "Track Memory is" + numText(basicInt(t.trackCount / 2.0)) + "% full.";
    g.printAt(25, 54, memory);
    frameText(s, 25, 54, static_cast<int>(memory.size()), 4);
    g.printAt(23, 1,
              " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ");
    g.printAt(24, 1,
              " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set");
    int h = g.cellHeight();
    g.box(0, 22 * h, 639, 24 * h - 1, 14);
    resetListCursor(s, 131);
}

namespace {
void allHeading(Station& s) {
    auto& g = s.gfx();
    if (!s.cfg.dxMode) {
        g.printAt(2, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
        g.printAt(4, 1, "STATION   RECVED BEACON TEXT                      ");
        g.printAt(5, 1, kStationRule);
        if (!s.cfg.bcnsMode)
            g.printAt(3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]");
    } else {
        g.printAt(2, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ");
        g.printAt(
            4, 1,
            "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME       ");
        g.printAt(
            5, 1,
            "---------------  -------  ------------ ------------------------------ -----      ");
        float f = s.cfg.dxSpotFilter;
        std::string note = f == 1 ? " HF " : f == 2 ? " VHF" : "";
        if (f != 0) note += " spots only! ";
        if (!note.empty()) g.printAt(2, 60, note);
    }
}
}  // namespace

// The name must match the first 9 characters of a line exactly, trailing blanks included, so a
// shorter name without its padding finds nothing. The list is not paged here.
void showAllFrom(Station& s, std::string_view who) {
    auto& g = s.gfx();
    listFrame(s, "ALL", 12);
    allHeading(s);
    int h = g.cellHeight();
    g.fillBox(0, 2 * h, 639, 2 * h + 2, 10);
    g.printAt(2, 18, "ONLY FROM THE STATION " + std::string(who));
    std::vector<std::string> lines;
    for (int i = 1; i <= std::clamp(s.tab.allCount, 0, 80); ++i)
        if (left(s.tab.AllList[i], 9) == who) lines.push_back(rtrim(s.tab.AllList[i]));
    lines.emplace_back();
    printLines(s, 6, lines);
}

void showAllList(Station& s) {
    auto& t = s.tab;
    listFrame(s, "ALL", 12);
    allHeading(s);
    std::vector<std::string> lines;
    int count = std::clamp(t.allCount, 0, 80);
    // A hooked station narrows the list to its own lines and leaves the page alone; with
    // hookedIndex at -1 the list is paged.
    if (s.op.hookedIndex > -1 && s.op.hookedIndex <= 80) {
        std::string_view who = left(t.PositList.line(s.op.hookedIndex), 9);
        for (int i = 1; i <= count; ++i)
            if (left(t.AllList[i], 9) == who) lines.emplace_back(left(t.AllList[i], 80));
    } else {
        Page& p = s.screens.all;
        p.last = pageRange(s, p.first, count);
        for (int i = p.first; i <= p.last; ++i) lines.emplace_back(left(t.AllList[i], 80));
    }
    lines.push_back(spaces(80));
    printLines(s, 6, lines);
}

void showDigis(Station& s) {
    auto& g = s.gfx();
    auto& t = s.tab;
    listFrame(s, "LSD", 6);
    g.printAt(2, 5, " DIGIPEATERS USED (raw packet headers) ");
    g.printAt(4, 1, "FROM>TO..,DIGI-1,DIGI-2*,DIGI-3....:      (* shows last digi heard by you)");
    g.printAt(5, 1, std::string(80, '-'));
    Page& p = s.screens.latest;
    // HeaderList runs parallel to LatestList, so it uses the same count and page.
    p.last = pageRange(s, p.first, t.latestCount);
    for (int i = p.first; i <= p.last; ++i) {
        const std::string& h = t.HeaderList[i];
        // The position counts from 1, with 0 for no '>'. The name before it is padded to 10
        // characters, which lines up the '>' in column 11, and up to 70 characters of path
        // complete the 80. A header without '>' leaves its row blank, so later entries keep their
        // rows.
        int gt = find(h, '>');
        std::string text;
        if (gt > 0) text = padTo(left(h, gt - 1), 10) + rtrim(mid(h, gt, 70));
        g.printAt(i - p.first + 6, 1, left(text, 80));
    }
    std::string alias = " Your ALIAS is " + s.op.myAlias + "   |   Your Unproto digipath is via " +
                        s.cfg.unprotoPath;
    g.printAt(24, 1, left(alias, 80));
    frameRow(s, 24, 14);
    resetListCursor(s, 131);
}

void showViewBanner(Station& s) {
    s.gfx().printAt(
        25, 1, "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
    frameRow(s, 25, 12);
}

void showView(Station& s) {
    auto& g = s.gfx();
    g.cls();
    s.op.currentScreen = "VIEW";
    s.traffic.trafficShown = false;
    showViewBanner(s);
    // Reading starts one past viewNext and goes round the ring for 20 rows. The clamp keeps the
    // sum from being negative, and the remainder keeps it below kViewSlots.
    int next = std::clamp(s.tab.viewNext, 0, kViewSlots - 1);
    for (int k = 1; k <= 20; ++k) {
        const std::string& l = s.tab.ViewRing[(next + k) % kViewSlots];
        g.printAt(k, 1, padTo(l, 80));
    }
    g.locate(24, 1);
}

// "L" and ">" lead to the same call, and showLatest tells them apart by lastKey; a caller must
// store the key there first.
bool showListFor(Station& s, std::string_view key) {
    if (key == "L" || key == ">") {
        showLatest(s);
    } else if (key == "H") {
        showHeard(s);
    } else if (key == "D") {
        showDigis(s);
    } else if (key == "P") {
        showPosits(s);
    } else if (key == "A") {
        showAllList(s);
    } else {
        return false;
    }
    return true;
}

// An extended key arrives as two characters, a NUL and then the scan code. The start is not
// checked here and may be negative or past the end until pageRange corrects it in the next
// drawing.
bool turnPage(Page& p, std::string_view key, int count) {
    using namespace platform;
    if (key.size() != 2 || key[0] != '\0') return false;
    switch (static_cast<unsigned char>(key[1])) {
        case scan::PgDn:
            p.first += kPageLines;
            return true;
        case scan::PgUp:
            p.first -= kPageLines;
            return true;
        case scan::Home:
        case scan::CtrlPgUp:
            p.first = 0;
            return true;
        case scan::CtrlPgDn:
            // Integer division rounds down to a page start: 40 entries give 40 / 16 * 16 = 32.
            p.first = count / kPageLines * kPageLines;
            return true;
        default:
            return false;
    }
}

bool pageKey(Station& s, std::string_view key) {
    using namespace platform;
    const std::string& cur = s.op.currentScreen;
    bool onList = cur == "LSL" || cur == "LSH" || cur == "LSD" || cur == "POSITS" || cur == "ALL";
    if (!onList || key.size() != 2 || key[0] != '\0') return false;
    // The last list key is kept if it was one, so paging after ">" still shows full lines. After
    // another key the screen's name tells which list is meant.
    std::string list = s.op.lastKey;
    if (list != "L" && list != ">" && list != "H" && list != "D" && list != "P" && list != "A")
        list = cur == "POSITS" ? "P"
               : cur == "ALL"  ? "A"
               : cur == "LSH"  ? "H"
               : cur == "LSD"  ? "D"
                               : "L";
    int count = list == "P" ? s.tab.positCount : list == "A" ? s.tab.allCount : s.tab.latestCount;
    if (!turnPage(pageFor(s, list), key, count)) return false;
    // Stored before the drawing, because showLatest reads it to choose between cut and full lines.
    s.op.lastKey = list;
    showListFor(s, list);
    return true;
}

void showListLine(Station& s, const std::string& line, std::string_view kind, int first) {
    const std::string& cur = s.op.currentScreen;
    int index = -1;
    if (cur == "LSL" && kind == "Bcn") index = s.op.latestIndex;
    if (cur == "POSITS" && kind == "Pos") index = s.op.positIndex;
    if (index >= 0) {
        // The same row relation as in the drawing functions. An entry beyond row 22 is on a later
        // page, and nothing is drawn for it. Rows from trafficTopRow down are left alone while the
        // traffic display covers them.
        int row = index - first + 6;
        if (row < 1 || row > 22) return;
        if (row < trafficTopRow(s) || !s.traffic.trafficShown)
            s.gfx().printAt(row, 1, left(line, 80));
        return;
    }
    if (s.tnc.duplicate) return;
    // Kind, ":" and the line's first 75 characters, printed as one run of cells.
    char row[80];
    std::string_view text = left(line, 75);
    // Leaves room for the text and the colon: with 75 characters of text at most 4 of the kind are
    // copied, and 4 + 1 + 75 just fills the 80 bytes. The row has no closing NUL, so it is printed
    // with its length.
    size_t n = std::min(kind.size(), sizeof row - 1 - text.size());
    std::memcpy(row, kind.data(), n);
    row[n++] = ':';
    std::memcpy(row + n, text.data(), text.size());
    s.gfx().printAt(24, 1, std::string_view(row, n + text.size()));
    frameRow(s, 24, 10);
}

void shellToDos(Station& s) {
    auto& g = s.gfx();
    g.cls();
    g.printAt(25, 1, "To return to ZOLT, be sure you are in ZOLT directory and type EXIT...");
    s.io.pump();
    std::string why;
    bool ran = s.io.shell().run(why);
    using platform::ScreenMode;
    // The screen mode is set again once the shell returns, whether or not it ran. The error text
    // and status row come after the second clearing, which would otherwise wipe them.
    g.setMode(s.op.screenType == ScreenType::Ega ? ScreenMode::Ega
              : s.op.cgaTwoColour                ? ScreenMode::Cga2
                                                 : ScreenMode::Cga16);
    g.cls();
    if (!ran) g.printAt(25, 1, left("No DOS shell: " + why, 80));
    statusRow1(s);
}

}  // namespace zolt
