/*
 * Drives the list screens by keys and compares the rows they leave on an 80-column text screen.
 * Tests fill the tables in st().tab directly, queue keys for keyboardStep and read the rows back
 * through the TestStation; a few call showListLine or showAllList themselves. Entry 0 of
 * LatestList and PositList is the station's own line, and the other stations follow from entry 1.
 * Apart from the view screen, entries start on row 6, so on a first page entry i is on row 6 + i.
 * Rows count from 1, substr offsets from 0.
 */
#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "support/test_station.h"

namespace zolt {
namespace {

class Screens : public ::testing::Test {
  protected:
    Station& st() { return t.st(); }
    // Stations K0..Kn-1 in LatestList 1..n.
    void stations(int n) {
        auto& tab = st().tab;
        tab.LatestList[0] = padTo("W1ABC     201200 ZOLT 6.0 on line.", 120);
        for (int i = 1; i <= n; ++i)
            tab.LatestList[i] = padTo(
                padTo("K" + std::to_string(i), 10) + "201200 beacon " + std::to_string(i), 120);
        // The count leaves out entry 0, so n stations make n + 1 lines to page through.
        tab.latestCount = n;
    }
    // Queues one key and runs one keyboard step. A hook command needs two keys in the same step:
    // ENTER queued beforehand with t.key, then its letter through press.
    void press(const std::string& k) {
        t.key(k);
        keyboardStep(st());
    }
    testing::TestStation t;
};

// Page starts are 16 entries apart but a page holds 17 rows, so neighbouring pages share a line:
// page 2 runs from K16 on row 6 to K32 on row 22, and K32 also opens page 3. There K40, the last
// entry, falls on row 6 + 8 = 14.
TEST_F(Screens, LatestPagesBySixteenWithItsIndicator) {
    stations(40);
    press("L");
    EXPECT_EQ(st().op.currentScreen, "LSL");
    EXPECT_EQ(t.row(2).substr(4, 36), " LATEST BCNS time of latest receipt ");
    EXPECT_EQ(t.row(6).substr(0, 10), "W1ABC     ");
    EXPECT_EQ(t.row(5).substr(70), "Pg 1 of 3 ");
    press("PGDN");
    EXPECT_EQ(t.row(6).substr(0, 10), "K16       ");
    EXPECT_EQ(t.row(22).substr(0, 10), "K32       ");
    EXPECT_EQ(t.row(5).substr(70), "Pg 2 of 3 ");
    press("PGDN");
    press("PGDN");  // past the end: one page back
    EXPECT_EQ(st().screens.latest.first, 32);
    EXPECT_EQ(t.row(14).substr(0, 10), "K40       ");
    EXPECT_EQ(t.row(15), std::string(80, ' '));
    press("PGUP");
    EXPECT_EQ(st().screens.latest.first, 16);
}

TEST_F(Screens, HeardCellsAndHourLabels) {
    stations(2);
    auto& tab = st().tab;
    tab.hourCount = 2;
    // Element 0 of a slot is its hour label, and element i is the count for station i. Columns run
    // from the newest slot to the oldest, and a zero count prints as a dot.
    tab.HeardLog[1][0] = 9;
    tab.HeardLog[2][0] = 10;
    tab.HeardLog[2][1] = 7;
    tab.HeardLog[1][1] = 0;
    tab.HeardLog[2][2] = 42;
    press("H");
    EXPECT_EQ(t.row(4).substr(0, 16), "Time(Hrs) 10  9 ");
    EXPECT_EQ(t.row(6), std::string(80, ' '));  // first 0: the own line is not listed
    EXPECT_EQ(t.row(7).substr(0, 16), "K1         7  . ");
    EXPECT_EQ(t.row(8).substr(0, 16), "K2        42  . ");
}

TEST_F(Screens, PositsFlagColumnPrefersTrackedThenAlarmThenMarked) {
    auto& tab = st().tab;
    for (int i = 0; i <= 3; ++i)
        tab.PositList[i] =
            padTo("N" + std::to_string(i) + "        201200 !******/4000.00N/07500.00W-", 80);
    tab.positCount = 3;
    st().op.trackedIndex = 1;
    st().op.alarmIndex = 1;
    tab.positMarked[1] = -1;
    // When P is pressed, entry 1 is tracked and marked, entry 2 has the alarm and a mark, and
    // entry 3 has only the mark. Each row shows a single flag, so T and A both have to win over #.
    st().op.alarmIndex = 2;
    tab.positMarked[2] = -1;
    tab.positMarked[3] = -1;
    st().op.trackedIndex = 1;
    press("P");
    // Offset 9 is the last column of the ten-character callsign field, so a flag leaves the stamp
    // after it in place.
    EXPECT_EQ(t.row(6)[9], ' ');
    EXPECT_EQ(t.row(7)[9], 'T');
    EXPECT_EQ(t.row(8)[9], 'A');
    EXPECT_EQ(t.row(9)[9], '#');
    EXPECT_EQ(t.row(7).substr(10, 7), "201200 ");
    EXPECT_EQ(t.row(25).substr(53, 24), "Track Memory is 0 % full");
}

TEST_F(Screens, PositsHeadingNamesTheGridSquareMode) {
    press("P");
    EXPECT_EQ(t.row(2).substr(2, 40), " POSITIONS  (80 yard Pos filter is on)  ");
    st().op.gridMode = true;
    // The heading is built when the screen is drawn, so P is pressed again to show the new mode.
    press("P");
    EXPECT_EQ(t.row(2).substr(1, 25), "  POSIT VIA GRIDSQUARE  (");
    EXPECT_EQ(t.io().gfx().point(0, 14), 14);  // the extra frame around row 2
}

TEST_F(Screens, ChangedLineShowsInPlaceOrOnTheLogRow) {
    stations(25);
    press("L");
    st().op.latestIndex = 3;
    // The table still holds the old beacon text for K3, so the new text on row 9 can only come
    // from the line passed in.
    showListLine(st(), padTo("K3        201201 new text", 120), "Bcn", 0);
    EXPECT_EQ(t.row(9).substr(0, 25), "K3        201201 new text");
    st().op.latestIndex = 20;  // row 26: off the page
    std::string before = t.screen();
    showListLine(st(), padTo("K20       201201 moved", 120), "Bcn", 0);
    EXPECT_EQ(t.screen(), before);

    st().op.currentScreen = "MAP";
    showListLine(st(), padTo("K20       201201 moved", 120), "Bcn", 0);
    EXPECT_EQ(t.row(24).substr(0, 26), "Bcn:K20       201201 moved");
    // A line flagged as a duplicate is not shown on the log row, which keeps the K20 text from the
    // call before.
    st().tnc.duplicate = true;
    showListLine(st(), padTo("K5        201201 again", 120), "Bcn", 0);
    EXPECT_EQ(t.row(24).substr(0, 7), "Bcn:K20");
}

TEST_F(Screens, ViewShowsTheLastTwentyLinesOldestFirst) {
    auto& tab = st().tab;
    for (int n = 1; n <= 30; ++n) {  // wraps the 21-slot ring
        tab.ViewRing[tab.viewNext] = "line " + std::to_string(n);
        tab.viewNext = (tab.viewNext + 1) % 21;
    }
    press("V");
    EXPECT_EQ(rtrim(t.row(1)), "line 11");
    EXPECT_EQ(rtrim(t.row(20)), "line 30");
    EXPECT_EQ(t.row(25),
              "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
}

TEST_F(Screens, DigipeatersShowTheHeaders) {
    stations(2);
    st().tab.HeaderList[1] = padTo("K1>APZ001,WIDE1*,RELAY:", 80);
    // A header without '>' cannot be split into callsign and path. Its row stays blank, but it
    // still takes up its place in the list.
    st().tab.HeaderList[2] = padTo("garbage without arrow", 80);
    press("D");
    EXPECT_EQ(st().op.currentScreen, "LSD");
    EXPECT_EQ(rtrim(t.row(7)), "K1        >APZ001,WIDE1*,RELAY:");
    EXPECT_EQ(rtrim(t.row(8)), "");
    EXPECT_EQ(rtrim(t.row(24)), " Your ALIAS is RELAY   |   Your Unproto digipath is via RELAY");
}

TEST_F(Screens, CursorHooksTheLineUnderItAndDeletes) {
    stations(3);
    press("L");
    press("ENTER");  // the cursor starts on the rule: nothing is hooked
    EXPECT_EQ(st().tab.latestCount, 3);
    press("DOWN");
    press("DOWN");
    press("DOWN");  // row 8: K2
    // ENTER is only queued here, so that the D after it is read as the delete command. Pressed by
    // itself, D opens the digipeater screen.
    t.key("ENTER");
    press("D");
    ASSERT_EQ(st().tab.latestCount, 2);
    EXPECT_EQ(st().tab.LatestList[2].substr(0, 3), "K3 ");
    EXPECT_EQ(t.row(8).substr(0, 3), "K3 ");
    EXPECT_EQ(t.row(25), std::string(80, ' '));

    // The cursor stayed on row 8 through the deletion, so two steps up reach the own line on row
    // 6.
    press("UP");
    press("UP");  // the own line cannot be deleted
    t.key("ENTER");
    press("D");
    EXPECT_EQ(st().tab.latestCount, 2);
}

TEST_F(Screens, PositsHookTogglesTrackAlarmAndMark) {
    auto& tab = st().tab;
    for (int i = 0; i <= 2; ++i)
        tab.PositList[i] =
            padTo("N" + std::to_string(i) + "        201200 !******/4000.00N/07500.00W-", 80);
    tab.positCount = 2;
    press("P");
    press("DOWN");
    press("DOWN");  // entry 1
    struct Case {
        const char* key;
        int tracked, alarm;
        float marked;
    } cases[] = {{"T", 1, -1, 0}, {"A", 1, 1, 0}, {"#", 1, 1, -1}, {"T", -1, 1, -1}};
    // The cases build on each other: each starts from the state the one before left, with the
    // cursor still on entry 1. The second T switches tracking off and leaves alarm and mark alone.
    // For the two indices -1 means none, while in positMarked it means marked.
    for (const auto& c : cases) {
        t.key("ENTER");
        press(c.key);
        EXPECT_EQ(st().op.trackedIndex, c.tracked) << c.key;
        EXPECT_EQ(st().op.alarmIndex, c.alarm) << c.key;
        EXPECT_EQ(tab.positMarked[1], c.marked) << c.key;
    }
    EXPECT_EQ(t.row(7)[9], 'A');
}

TEST_F(Screens, AllListRestrictedToTheHookedStation) {
    auto& tab = st().tab;
    tab.AllList[1] = padTo("K1        201200 first", 120);
    tab.AllList[2] = padTo("K2        201200 other", 120);
    tab.AllList[3] = padTo("K1        201205 second", 120);
    tab.allCount = 3;
    tab.PositList[1] = padTo("K1        201200 !******/4000.00N/07500.00W-", 80);
    tab.positCount = 1;
    // The hook is an index into PositList, and the callsign found there picks the lines of
    // AllList. Matching lines close up on the screen, so K1's second line follows on row 7 with no
    // gap for K2.
    st().op.hookedIndex = 1;
    showAllList(st());
    EXPECT_EQ(rtrim(t.row(6)), "K1        201200 first");
    EXPECT_EQ(rtrim(t.row(7)), "K1        201205 second");
    EXPECT_EQ(rtrim(t.row(8)), "");
}

}  // namespace
}  // namespace zolt
