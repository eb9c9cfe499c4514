// The on-screen help strip and the new-user hint, both drawn over the map.
#include <array>

#include "forms/text.h"
#include "help/help.h"
#include "map/plot.h"
#include "station/station.h"

namespace zolt {

namespace {

constexpr int kStripEntries = 36;
// scrollHelpStrip steps by a literal 3 and showHelpStrip wraps at 31 and 33, so a change here has
// to be carried into those numbers too.
constexpr int kStripRows = 3;

// Element 0 is a blank filler so that entries count from 1, which leaves index 0 free to mean that
// the strip is off. Texts are at most 15 characters and showHelpStrip pads them to 16; a longer
// one would be cut.
constexpr std::array<std::string_view, kStripEntries + 1> kStrip = {"",
                                                                    " ON SCREEN HELP",
                                                                    "  use up/down  ",
                                                                    " arrows to see ",
                                                                    " A ALL BCNS/DX ",
                                                                    " B BULLETINS ",
                                                                    " C CONTROLS   ",
                                                                    " D DIGI's/DXmsg",
                                                                    " E Erase MsgsTO",
                                                                    " F FILES Menu ",
                                                                    " G Goto Tracked",
                                                                    " H Heard log  ",
                                                                    " I INPUT posit",
                                                                    " J Just 1 type",
                                                                    " K Kill MsgsFM",
                                                                    " L LATEST list",
                                                                    " M MAP Menu",
                                                                    " N Next WX stn",
                                                                    " O OPS Menu   ",
                                                                    " P POSITIONS  ",
                                                                    " Q Quit   ",
                                                                    " R Read Mail  ",
                                                                    " S Send Traffic",
                                                                    " T Traffic list",
                                                                    " U Unproto Via",
                                                                    " V VIEW packets",
                                                                    " W WX Menu    ",
                                                                    " X XMT now",
                                                                    " @B Alter BText",
                                                                    " @G GridSq rpt",
                                                                    " @S Alter SETUP",
                                                                    "TAB shows setup",
                                                                    " F1 Help menu",
                                                                    " F9 map all stn",
                                                                    "HOME map to cur",
                                                                    "END map to cfig",
                                                                    "+- selects next"};

// The x values are pixels but the rows are text rows, both included: rows 1..3 reach from y = 0 to
// 3 * h - 1.
void frameBox(Station& s, int x1, int firstRow, int x2, int lastRow, int colour) {
    int h = s.gfx().cellHeight();
    s.gfx().box(x1, (firstRow - 1) * h, x2, lastRow * h - 1, colour);
}

}  // namespace

std::string_view helpStripEntry(int entry) {
    // The range test comes before the array access, so 0, negative numbers and anything above 36
    // give an empty text.
    return entry >= 1 && entry <= kStripEntries ? kStrip[static_cast<size_t>(entry)] : "";
}

void showHelpStrip(Station& s) {
    // A reference, so the wrapping below is stored in the station and the next scroll continues
    // from the wrapped value.
    int& k = s.screens.helpStripIndex;
    if (k == 0) {
        drawCursor(s);
        return;
    }
    // Up from 1 gives -2 and becomes 31, showing entries 31..33; Down from 31 gives 34 and becomes
    // 1.
    if (k < 0) k = 31;
    if (k > 33) k = 1;
    if (k >= 32) return;  // not reached by the three-entry steps from 1
    auto& g = s.gfx();
    // Padding to 16 columns wipes the longer text of the entry shown before. The frame is drawn
    // afterwards because its edges run through these same cells.
    for (int r = 0; r < kStripRows; ++r) g.printAt(r + 1, 1, padTo(helpStripEntry(k + r), 16));
    frameBox(s, 0, 1, 126, kStripRows, 12);
}

void scrollHelpStrip(Station& s, int direction) {
    // Call this only while the strip is on: from 0, Down would give 3 and turn it on out of step.
    // Starting from 1, steps of three never land on 0, so scrolling cannot switch the strip off by
    // accident.
    s.screens.helpStripIndex += 3 * direction;
    showHelpStrip(s);
}

void endHelpStrip(Station& s) {
    // With the strip already off there is nothing to restore, so other keys cause no extra drawing
    // of the cursor read-out.
    if (s.screens.helpStripIndex == 0) return;
    // Must be cleared before the call below, which draws the read-out only when it finds 0. It is
    // cleared on other screens as well, so the strip is off there too.
    s.screens.helpStripIndex = 0;
    // The read-out comes back where the strip was, on the map only.
    if (s.op.currentScreen == "MAP") showHelpStrip(s);
}

void showNewUserHint(Station& s) {
    auto& g = s.gfx();
    g.printAt(3, 51, "Move cursor to your  QTH with");
    // The three lines are 29 characters each and end at column 79, inside the box around columns
    // 51..80.
    g.printAt(4, 51, "(shift)arrows, NumLok off and");
    g.printAt(5, 51, "(ctrl) PgDn. Then press I & M");
    // Column c starts at pixel (c - 1) * 8, so column 51 gives 50 * 8 = 400, and 80 * 8 - 1 = 639
    // is the last pixel of column 80.
    frameBox(s, 50 * 8, 3, 80 * 8 - 1, 5, 10);
    g.printAt(19, 65, "Use F1 for HELP");
    frameBox(s, 64 * 8, 19, 79 * 8, 19, 15);
}

}  // namespace zolt
