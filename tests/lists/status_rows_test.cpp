/*
 * Checks the short countdown text and the three status rows, 1, 23 and 24, that sum up the
 * station's settings. Each row test sets switches and times in the Station, calls the row's
 * function and compares fixed columns of the screen. Tables of cases build a fresh station per
 * case, so that one setting cannot show through in the next.
 */
#include "lists/status_rows.h"

#include <gtest/gtest.h>

#include "forms/text.h"
#include "support/test_station.h"

namespace zolt {
namespace {

// Below 99 the text is whole seconds, from there minutes with an m, and from 600 on just >9, so
// these results fit in two characters. Fractions are cut off, not rounded: 599 s is 9.98 minutes
// and gives 9m. A negative time loses its sign.
TEST(Countdown, FormatsByRange) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{75, "75"},  {98.9, "98"}, {5, "5"},     {99, "1m"}, {150, "2m"},
                 {599, "9m"}, {600, ">9"},  {3600, ">9"}, {-3, "3"}};
    for (const auto& c : cases) EXPECT_EQ(countdownText(c.seconds), c.text) << c.seconds;
}

class StatusRows : public ::testing::Test {
  protected:
    Station& st() { return t.st(); }
    testing::TestStation t;
};

TEST_F(StatusRows, RowOneCountsDownEveryPendingTransmission) {
    double now = st().now();
    st().tm.nextBeaconTime = now + 75;
    st().tm.nextPosTime = now + 150;
    st().traffic.outCount = 1;
    st().traffic.msgPending = true;
    st().traffic.msgNextTime = now + 3600;
    // What the last transmit pass found: an own object due in 9 s.
    st().objects.objPending = true;
    // The fractions being cut off, these texts hold only while the test clock stands still between
    // reading now and drawing the row.
    st().objects.objNextTime = now + 9;
    statusRow1(st());
    EXPECT_EQ(t.row(1).substr(59), " ToGo:B75 P2m O9 M>9 ");
    st().sw.xmitEnabled = false;
    st().traffic.msgPending = false;
    st().objects.objPending = false;
    statusRow1(st());
    // Beacon and position times stay on show with transmitting off. The object and message fields
    // go with their pending flags, though outCount is still 1, and blanks fill the row to its full
    // width so that no old text remains.
    EXPECT_EQ(t.row(1).substr(59), " OFF! B75 P2m        ");
}

TEST_F(StatusRows, WithoutTncNoCountdownsAndXmtOff) {
    st().cfg.tncPresent = false;
    statusRow1(st());
    statusRow24(st());
    EXPECT_EQ(t.row(1).substr(59), std::string(21, ' '));
    EXPECT_EQ(t.row(24).substr(0, 5), " xmt ");
    // Drawing the rows is not free of side effects: without a TNC it also switches transmitting
    // off in the station.
    EXPECT_FALSE(st().sw.xmitEnabled);
}

TEST_F(StatusRows, RowOneModeBanners) {
    st().op.trackedIndex = 2;
    st().cfg.clockZulu = true;
    statusRow1(st());
    EXPECT_EQ(t.row(1).substr(22, 23), " AUTO-TRACK MODE IS ON ");
    EXPECT_EQ(t.row(1).substr(51, 8), "At 1200z");
    // trackedIndex is still set, so this shows that the DX banner takes precedence over the
    // tracking one.
    st().cfg.dxMode = true;
    statusRow1(st());
    EXPECT_EQ(t.row(1).substr(17, 25), " DX CLUSTER MODE  IS ON  ");
}

TEST_F(StatusRows, SetupSummaryRow) {
    statusRow23(st());
    EXPECT_EQ(
        t.row(23),
        padTo("     | TNC | ScrnSvr | 15 | P-rate 30 / 600 |dgps| MYA RELAY            | BEEPS ",
              80));
    struct Case {
        void (*set)(Station&);
        const char* label;
    } cases[] = {
        {[](Station& s) { s.cfg.wxOn = true; }, "| WX  "},
        {[](Station& s) { s.cfg.dfOn = 99; }, "| DF  "},
        {[](Station& s) { s.cfg.spmOn = true; }, "| SPM "},
        {[](Station& s) { s.cfg.hspOn = true; }, "| hsp "},
        {[](Station& s) {
             // With both switches on, GPS is the label shown; likewise STRTS wins over WX in the
             // next case.
             s.cfg.hspOn = true;
             s.cfg.gpsOn = true;
         },
         "| GPS "},
        {[](Station& s) {
             s.cfg.wxOn = true;
             s.cfg.streetsOut = true;
         },
         "|STRTS"},
    };
    for (const auto& c : cases) {
        testing::TestStation fresh;
        c.set(fresh.st());
        statusRow23(fresh.st());
        EXPECT_EQ(fresh.row(23).substr(5, 6), c.label);
    }
}

TEST_F(StatusRows, ControlsRowShowsEveryMode) {
    statusRow24(st());
    EXPECT_EQ(rtrim(t.row(24)), " XMT | LOG | UP | DR | cw | PFL| BCNS | VHF |FADE| VIA RELAY");
    struct Case {
        void (*set)(Station&);
        const char* mode;
    } cases[] = {
        {[](Station& s) { s.cfg.dxMode = true; }, "| *DX* "},
        {[](Station& s) { s.cfg.bcnsMode = false; }, "| othr "},
        {[](Station& s) { s.sw.spclOnly = true; }, "|*SPCL*"},
    };
    for (const auto& c : cases) {
        testing::TestStation fresh;
        c.set(fresh.st());
        statusRow24(fresh.st());
        EXPECT_EQ(fresh.row(24).substr(31, 7), c.mode);
    }
    st().sw.logOn = st().sw.uplinksOn = st().sw.deadReckoning = st().sw.fadeOn = false;
    // Capitals mean on for most of these labels, but PFL runs the other way: with fineFilter set
    // it turns to small letters.
    st().sw.fineFilter = st().sw.cwEnabled = st().cfg.hfBand = true;
    st().cfg.unprotoPath = "WIDE2-2,GATE,A,VERY,LONG,PATH";  // cut to 24
    statusRow24(st());
    EXPECT_EQ(t.row(24),
              " XMT | log | up | dr | CW | pfl| BCNS | HF  |fade| VIA WIDE2-2,GATE,A,VERY,LONG ");
}

}  // namespace
}  // namespace zolt
