/*
 * Checks queries, pings and the beacon text by queuing keys or passing in heard lines, then
 * reading the TNC's output, the schedule and the screen. Asking for a query sets a countdown that
 * queryStep works down. A heard line goes through processLine, which may bring the own reports
 * forward. A new beacon text is stored in the own row of LatestList, and transmitJob sends it once
 * it is due. Answers to a prompt are queued before the call that reads them.
 */
#include "traffic/queries.h"

#include <gtest/gtest.h>

#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/prompt.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"
#include "tnc/transmit.h"
#include "traffic/beacon_text.h"

namespace zolt::testing {
namespace {

TEST(Query, GoesOutTwiceOnePeriodicPassApart) {
    TncFixture f;
    f.s.op.queryCountdown = 0;
    f.ts.key("O");
    f.ts.key("Q");
    keyboardStep(f.s);
    EXPECT_EQ(f.s.op.queryCountdown, 2);
    // One pass more than the two sendings, to show that the query stops when the countdown reaches
    // zero.
    for (int pass = 0; pass < 3; ++pass) queryStep(f.s);
    EXPECT_EQ(f.tnc->timesOf("?ZOLT?\r").size(), 2u);
    EXPECT_EQ(f.s.op.queryCountdown, 0);
}

TEST(Query, WaitsForATnc) {
    TncFixture f;
    f.s.cfg.tncPresent = false;
    sendQuery(f.s);
    queryStep(f.s);
    EXPECT_EQ(f.tnc->all(), "");
    // The countdown has not moved, so the query is held back rather than used up while there is no
    // TNC.
    EXPECT_EQ(f.s.op.queryCountdown, 2);
}

TEST(Ping, CarriesThePathOrOnlyShowsTheSendIndicator) {
    TncFixture f;
    f.s.cfg.unprotoPath = "RELAY,WIDE";
    f.ts.key("O");
    f.ts.key("P");
    keyboardStep(f.s);
    EXPECT_EQ(f.tnc->all(), "Ping! (test pkt via RELAY,WIDE)\r");
    // Output and screen are both cleared, so what is found below can only come from the second
    // ping.
    f.tnc->writes.clear();
    f.ts.io().gfx().cls();
    f.s.sw.xmitEnabled = false;
    sendPing(f.s);
    EXPECT_EQ(f.tnc->all(), "");
    EXPECT_NE(f.ts.screen().find("Sending to TNC"), std::string::npos);
}

// What a station heard on the channel does to the own schedule.
struct Heard {
    const char* line;
    bool hf;
    double earliest, latest;  // seconds from now of the next beacon; -1: not moved
};

TEST(HeardQueries, BringTheOwnReportsForward) {
    // A general query moves the reports to between 5 and 65 seconds from now, and a band factor of
    // 2 doubles both ends to 10 and 130.
    const Heard cases[] = {
        {"N0ABC>ZOLT:?ZOLT?", false, 5, 65},
        {"N0ABC>ZOLT:?zolt? who is on", false, 5, 65},   // anything after it
        {"N0ABC>ZOLT:?ZOLT?", true, 10, 130},            // HF stretches the delay
        {"N0ABC>ZOLT:N0ME     :?APRSP{1", false, 5, 5},  // one station asked: no delay
        {"N0ABC>ZOLT:?ZOLX? not a query", false, -1, -1},
        {"N0ABC>ZOLT:Ping! (test pkt via RELAY)", false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The delay is random, so the limits are tried with twenty seeds. Each takes a new fixture
        // because a heard query has already moved the schedule of the old one.
        for (int seed = 0; seed < 20; ++seed) {
            TncFixture f;
            f.s.cfg.hfBand = c.hf;
            f.s.op.bandFactor = c.hf ? 2 : 1;
            f.s.io.rng().seed(seed * 997.0);
            // Both reports start far beyond the longest delay, so a difference of exactly 5000
            // afterwards means that the line moved nothing.
            f.s.tm.nextBeaconTime = f.s.tm.nextPosTime = f.s.now() + 5000;
            double now = f.s.now();
            processLine(f.s, c.line);
            double d = f.s.tm.nextBeaconTime - now;
            if (c.earliest < 0) {
                EXPECT_DOUBLE_EQ(d, 5000);
            } else {
                EXPECT_GE(d, c.earliest);
                EXPECT_LE(d, c.latest);
                EXPECT_DOUBLE_EQ(f.s.tm.nextPosTime, f.s.tm.nextBeaconTime);
            }
        }
    }
}

// Only the general query is taken in any case.
TEST(HeardQueries, TheWeatherQueryIsUpperCaseOnly) {
    const struct {
        const char* line;
        bool answered;
    } cases[] = {
        {"N0ABC>ZOLT:?WX?", true},
        {"N0ABC>ZOLT:?WX? anyone", true},
        {"N0ABC>ZOLT:?wx?", false},
        {"N0ABC>ZOLT:?Wx?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TncFixture f;
        f.s.tm.nextPosTime = f.s.now() + 5000;
        processLine(f.s, c.line);
        double d = f.s.tm.nextPosTime - f.s.now();
        if (c.answered) {
            EXPECT_GE(d, 0);
            EXPECT_LE(d, 10);
        } else {
            EXPECT_DOUBLE_EQ(d, 5000);
        }
    }
}

TEST(HeardQueries, APingIsNotABeaconText) {
    TncFixture f;
    processLine(f.s, "N0ABC>ZOLT:Ping! (test pkt via RELAY)");
    processLine(f.s, "N0ABC>ZOLT:Back on the air");
    processLine(f.s, "N0ABC>ZOLT:Ping! (test pkt via RELAY)");
    // The second ping comes after the real text and must neither replace it in row 1 nor add to
    // the count of kept lines.
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "N0ABC     201200 Back on the air");
    EXPECT_EQ(f.s.tab.allCount, 1);
}

TEST(BeaconText, ShownOnTheBottomRowsAndChangedByAltB) {
    TncFixture f;
    f.ts.key("ALT-B");
    f.ts.key("ENTER");
    f.s.tm.nextBeaconTime = f.s.now() + 100;
    keyboardStep(f.s);
    // An empty answer changes nothing and schedules nothing.
    EXPECT_EQ(rtrim(f.s.tab.LatestList[0]), "N0ME      201200 @201200/ZOLT 6.0 on line.");
    EXPECT_DOUBLE_EQ(f.s.tm.nextBeaconTime, f.s.now() + 100);
    EXPECT_EQ(f.ts.row(24), padTo(" Beacon Text is: @201200/ZOLT 6.0 on line.", 80));
    auto& g = f.ts.io().gfx();
    // Text rows count from 1, so 23 cell heights down is the top of row 24; the point tested lies
    // inside that row.
    EXPECT_EQ(g.point(0, 23 * g.cellHeight() + 5), 10);

    // On the LATEST screen the own line changes in place.
    std::string longText(80, 'x');
    // With 80 characters from column 26 the old text, shown after its heading, runs over into row
    // 25. That row has to be blank after the shorter text is entered.
    f.s.tab.LatestList[0].replace(25, 80, longText);
    f.ts.key("L");
    keyboardStep(f.s);
    f.ts.key("ALT-B");
    f.ts.type("Portable on the hill");
    f.ts.key("ENTER");
    keyboardStep(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[0]), "N0ME      201200 @201200/Portable on the hill");
    EXPECT_EQ(rtrim(f.ts.row(24)), " Beacon Text is: @201200/Portable on the hill");
    EXPECT_EQ(rtrim(f.ts.row(25)), "");
    EXPECT_EQ(rtrim(f.ts.row(6)), "N0ME      201200 @201200/Portable on the hill");
    // Unlike the empty answer, a new text makes the beacon due at once, and the changed line is
    // also added to AllList.
    EXPECT_DOUBLE_EQ(f.s.tm.nextBeaconTime, f.s.now());
    EXPECT_DOUBLE_EQ(f.s.sw.beaconInterval, 8);
    EXPECT_EQ(rtrim(f.s.tab.AllList[f.s.tab.allCount]), rtrim(f.s.tab.LatestList[0]));
}

// The text may run past the prompt row, up to the end of the line (columns 26-120).
TEST(BeaconText, ALongTextIsKeptWholeAndGoesOnTheAir) {
    const std::string text80 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                               "0123456789ABCDEF";
    ASSERT_EQ(text80.size(), 80u);
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {text80, text80},
        {text80 + std::string(20, '+'), text80 + std::string(15, '+')},  // 95 fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        TncFixture f;
        f.ts.type(c.typed);
        f.ts.key("ENTER");
        editBeaconText(f.s);
        EXPECT_EQ(rtrim(colsFrom(f.s.tab.LatestList[0], 26)), c.kept);
        EXPECT_EQ(f.s.tab.LatestList[0].size(), 120u);
        // The clock is moved a second past the edit so that transmitJob finds the beacon due.
        f.ts.clock().advance(1);
        transmitJob(f.s);
        EXPECT_EQ(f.tnc->timesOf("@201200/" + c.kept + "\r").size(), 1u) << f.tnc->all();
    }
    // While typing, the row shows the end of what was typed.
    TncFixture f;
    f.ts.type(text80);
    f.ts.key("ENTER");
    askLine(f.s, "Enter new Beacon Text... ", 95, true);
    // The prompt leaves 54 of the row's 80 columns for the answer, so the first 26 characters
    // typed have scrolled out of sight.
    EXPECT_EQ(f.ts.row(23).substr(26), text80.substr(80 - 54));
}

TEST(BeaconText, InGridSquareModeTheLocatorStaysAndTheReportCarriesTheText) {
    TncFixture f;
    f.s.op.gridMode = true;
    // The locator fills the same eight columns, 18 to 25, as the time does otherwise, so the text
    // still starts at column 26 of the LatestList row. In the PositList row it goes after the
    // symbol, from column 45, and the old comment there has to vanish.
    putField(f.s.tab.LatestList[0], 18, 25, "@FN42ab]");
    putField(f.s.tab.PositList[0], 18, 25, "@FN42ab]");
    f.ts.type("Field day");
    f.ts.key("ENTER");
    editBeaconText(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[0]), "N0ME      201200 @FN42ab]Field day");
    EXPECT_EQ(rtrim(f.s.tab.PositList[0]), "N0ME      201200 @FN42ab]4903.50N/07201.75W-Field day");
}

}  // namespace
}  // namespace zolt::testing
