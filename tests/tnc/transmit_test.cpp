/*
 * Runs the own beacon and position report schedules on the test clock and checks what goes out and
 * when. The stamps have to be refreshed before the transmit job runs, as runFor does, because the
 * job's texts are built from them. An unchanged text is sent at growing intervals up to a limit,
 * and a new text starts the series again. Setting `lastKey` to "X" before a send function stands
 * for the operator asking for immediate transmission.
 */
#include "tnc/transmit.h"

#include <gtest/gtest.h>

#include "tnc/tnc_link.h"
#include "tnc_fixture.h"
#include "traffic/beacon_text.h"

namespace zolt::testing {
namespace {

// The stamp is that of the text and not of the sending, so the same string is found again however
// late the beacon is repeated.
const std::string kBeacon = "@201200/ZOLT 6.0 on line.\r";

// Runs the transmit job every half second until `until`, as the periodic job would.
void runFor(TncFixture& f, double seconds) {
    double end = f.s.now() + seconds;
    // Goes by the clock instead of counting steps, since sending has waits of its own that move
    // the clock too.
    while (f.s.now() < end) {
        refreshStamps(f.s);
        transmitJob(f.s);
        f.ts.clock().advance(0.5);
    }
}

// Seconds from each beacon text to the start (Ctrl-C) of the next beacon.
std::vector<double> beaconGaps(const TimedSerial& tnc, double from,
                               const std::string& beacon = kBeacon) {
    std::vector<double> gaps;
    double last = from;
    // True at the start, so the first gap runs from `from` to the first Ctrl-C. After that the
    // next Ctrl-C counts only once a beacon text has gone out, which leaves out others in between.
    bool waiting = true;
    for (const auto& w : tnc.writes) {
        // Skips the writes of the initialisation, which also contain Ctrl-C.
        if (w.time < from) continue;
        if (waiting && w.text == "\x03") {
            gaps.push_back(w.time - last);
            waiting = false;
        }
        if (w.text == beacon) {
            last = w.time;
            waiting = true;
        }
    }
    return gaps;
}

void expectGaps(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_GE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The job runs in steps of half a second, so a beacon may start a little late but never
        // early. Additional gaps at the end of `got` are ignored.
        EXPECT_GE(got[i], want[i]) << i;
        EXPECT_LT(got[i], want[i] + 1) << i;
    }
}

struct Started : TncFixture {
    double t0;
    Started() {
        // Offset 25 is column 26, the latitude. Zeros there mean that no position is known.
        s.tab.PositList[0].replace(25, 7, "0000.00");  // no position reports in the way
        openPorts(s);
        // Read after openPorts, so the time spent on initialising is not part of the first gap.
        t0 = s.now();
    }
};

TEST(OwnBeacon, IntervalsGrowToTheLimit) {
    Started f;
    runFor(f, 2600);
    // The first beacon comes 2 seconds after opening. Each interval is then 2 plus twice the one
    // before: 120 gives 242, 242 gives 486, and 486 would give 974 but is held at 750.
    expectGaps(beaconGaps(*f.tnc, f.t0), {2, 242, 486, 750, 750});
}

TEST(OwnBeacon, ShorterLimit) {
    Started f;
    f.s.cfg.maxBeaconPeriod = 300;
    runFor(f, 1200);
    // 242 is below the limit of 300 and stays; the next step, 486, is cut.
    expectGaps(beaconGaps(*f.tnc, f.t0), {2, 242, 300, 300});
}

TEST(OwnBeacon, NewTextRestartsTheIntervals) {
    Started f;
    runFor(f, 300);
    f.ts.type("Portable today");
    f.ts.key("ENTER");
    editBeaconText(f.s);
    double edited = f.s.now();
    // 300 seconds after 12:00 the new text gets the stamp 201205, both for the row and inside the
    // beacon.
    EXPECT_EQ(rtrim(f.s.tab.LatestList[0]), "N0ME      201205 @201205/Portable today");
    EXPECT_EQ(rtrim(f.s.tab.AllList[1]), rtrim(f.s.tab.LatestList[0]));
    runFor(f, 200);
    // The new text goes out at once, and the intervals grow again from 8 seconds: 18, 38, 78.
    expectGaps(beaconGaps(*f.tnc, edited, "@201205/Portable today\r"), {0, 18, 38, 78});
}

TEST(OwnBeacon, CommandModeSequence) {
    TncFixture f;
    f.s.tnc.pendingTncCommand = "BT /201200/4903.50N/07201.75W-000/000Home";
    f.s.tab.LatestList[0] = padTo(
        "N0ME      201200 @201200/Relayed \x03"
        "text",
        120);
    f.s.op.lastKey = "X";
    // Answers the Ctrl-C with a prompt, so the program knows that command mode has been reached
    // and shows no warning.
    f.tnc->replies = {{"\x03", "\r\ncmd:"}};
    sendBeacon(f.s);
    std::vector<std::string> texts;
    for (const auto& w : f.tnc->writes) texts.push_back(w.text);
    // The prompt comes after a CR: the first short read sees an empty line.
    std::vector<std::string> want = {"\x03",
                                     "\r",
                                     "MYCALL N0ME\r",
                                     "D\r",
                                     "BT /201200/4903.50N/07201.75W-000/000Home\r",
                                     "conv\r",
                                     "@201200/Relayed  text\r"};
    EXPECT_EQ(texts, want);
    // The queued command was sent in this round and must not be sent again with the next beacon.
    EXPECT_TRUE(f.s.tnc.pendingTncCommand.empty());
    EXPECT_EQ(f.ts.screen().find("TNC not respondng"), std::string::npos);
    EXPECT_DOUBLE_EQ(f.s.sw.beaconInterval, 120);  // X does not lengthen the interval
}

TEST(OwnBeacon, SilentTncIsWarnedAboutButStillGetsTheBeacon) {
    TncFixture f;
    f.s.op.lastKey = "X";
    sendBeacon(f.s);
    EXPECT_NE(f.ts.screen().find(" *TNC not respondng*"), std::string::npos);
    // Without a prompt a bare CR follows, and after the warning the beacon is sent all the same.
    EXPECT_EQ(f.tnc->writes[1].text, "\r");
    EXPECT_EQ(f.tnc->writes.back().text, kBeacon);
}

// Reports and beacon both start with '@', so the beacon is told apart by its full text. This holds
// as long as the test leaves the fixture's beacon unchanged.
std::vector<std::string> reportsSent(const TimedSerial& tnc) {
    std::vector<std::string> out;
    for (const auto& w : tnc.writes)
        if (w.text.rfind("@", 0) == 0 && w.text != kBeacon) out.push_back(w.text);
    return out;
}

TEST(OwnPosition, ChangedReportRestartsAndQueuesTheTncBeaconText) {
    TncFixture f;
    f.s.sw.xmitEnabled = false;
    // One second in the past makes the report due.
    f.s.tm.nextPosTime = f.s.now() - 1;
    sendPositionReport(f.s);
    EXPECT_EQ(reportsSent(*f.tnc),
              std::vector<std::string>{"@201200/4903.50N/07201.75W-000/000Home\r"});
    EXPECT_DOUBLE_EQ(f.s.sw.posInterval, 8);
    // The queued text for the TNC's own beacon starts with '/' where the report sent directly has
    // '@'.
    EXPECT_EQ(f.s.tnc.pendingTncCommand, "BT /201200/4903.50N/07201.75W-000/000Home");
    EXPECT_DOUBLE_EQ(f.s.tm.nextPosTime, f.s.now() + 8);

    // Unchanged: 2 + 2 x interval, up to the limit.
    std::vector<double> intervals;
    for (int i = 0; i < 7; ++i) {
        // One second more than the interval, so each round finds the report due again.
        f.ts.clock().set(f.ts.clock().wallTime() + f.s.sw.posInterval + 1);
        refreshStamps(f.s);
        sendPositionReport(f.s);
        intervals.push_back(f.s.sw.posInterval);
    }
    // The same rule as for beacons, starting at 8: 18, 38, 78, 158, 318, 638, and then 1278 cut to
    // 750.
    EXPECT_EQ(intervals, (std::vector<double>{18, 38, 78, 158, 318, 638, 750}));

    // A new comment: back to 8 s, or the sensor period with a GPS.
    putCols(f.s.tab.PositList[0], 52, "Away");
    // More than the 750 seconds reached above, so the changed report is due.
    f.ts.clock().advance(800);
    sendPositionReport(f.s);
    EXPECT_DOUBLE_EQ(f.s.sw.posInterval, 8);
    f.s.cfg.gpsOn = true;
    f.s.cfg.xmitPeriod = 900;
    putCols(f.s.tab.PositList[0], 52, "Back");
    f.ts.clock().advance(10);
    sendPositionReport(f.s);
    EXPECT_DOUBLE_EQ(f.s.sw.posInterval, 900);  // above the limit, kept
}

TEST(OwnPosition, NothingGoesOutWithoutAPosition) {
    TncFixture f;
    f.s.tab.PositList[0].replace(25, 7, "0000.00");
    // Even a forced transmission must not send a report with a zero latitude.
    f.s.op.lastKey = "X";
    sendPositionReport(f.s);
    EXPECT_TRUE(reportsSent(*f.tnc).empty());
    EXPECT_NE(f.ts.row(1).find("Sending to TNC"), std::string::npos);
}

TEST(OwnPosition, StationaryLineGetsTheOwnStamp) {
    TncFixture f;
    f.ts.clock().advance(180);
    refreshStamps(f.s);
    f.s.op.lastKey = "X";
    sendPositionReport(f.s);
    // Three minutes later both stamps read 201203, the one of the row and the one inside the
    // report.
    EXPECT_EQ(rtrim(f.s.tab.PositList[0]),
              "N0ME      201203 @201203/4903.50N/07201.75W-000/000Home");
    // A moving station keeps its stamp (dead reckoning instead).
    putCols(f.s.tab.PositList[0], 49, "025");
    f.ts.clock().advance(60);
    refreshStamps(f.s);
    f.s.op.lastKey = "X";
    sendPositionReport(f.s);
    // The current stamp is 201204 by now, so the older value proves that the report kept its own.
    EXPECT_EQ(mid(f.s.tab.PositList[0], 18, 8), "@201203/");
}

TEST(TransmitJob, MidnightRestartsTheSchedules) {
    TncFixture f;
    f.s.sw.xmitEnabled = false;
    f.s.tab.positXmitInterval[3] = 45;
    // The job runs once on each side of midnight, since it is the change of day that sets the
    // schedules again.
    transmitJob(f.s);
    f.ts.clock().setCivil(2026, 12, 21, 0, 0, 1);
    transmitJob(f.s);
    // Times are seconds since midnight, so values from the evening would lie a whole day ahead.
    // Own beacon and report start after 120 and 30 seconds, and row 3 after its own interval of
    // 45.
    EXPECT_DOUBLE_EQ(f.s.tm.nextBeaconTime, 120);
    EXPECT_DOUBLE_EQ(f.s.tm.nextPosTime, 30);
    EXPECT_DOUBLE_EQ(f.s.tab.positXmitTime[3], 45);
    EXPECT_TRUE(f.tnc->writes.empty());
}

TEST(TransmitJob, XSendsEverythingOnce) {
    TncFixture f;
    f.s.sw.xmitEnabled = false;
    // Neither is due and transmission is off, so whatever goes out is caused by transmitNow.
    f.s.tm.nextBeaconTime = f.s.tm.nextPosTime = f.s.now() + 1000;
    transmitNow(f.s);
    EXPECT_EQ(f.tnc->timesOf(kBeacon).size(), 1u);
    EXPECT_EQ(reportsSent(*f.tnc).size(), 1u);
    // The key must be used up, or the next run of the job would send everything again.
    EXPECT_EQ(f.s.op.lastKey, "");
    transmitJob(f.s);  // nothing due, transmission off
    EXPECT_EQ(f.tnc->timesOf(kBeacon).size(), 1u);
}

// `dayHourMin` is the plain stamp for received lines; `own` is the form put in front of the
// station's own texts.
struct StampCase {
    int hour, minute;
    bool zulu, hf, newFormat;
    float zone;
    std::string dayHourMin, own;
};

TEST(Stamps, LocalZuluAndHf) {
    // On HF a local clock is converted to Zulu: 21:30 in zone -5 becomes 02:30 on the 21st, and
    // 01:05 in zone 3 becomes 22:05 on the 19th, so the day has to follow in both directions.
    const StampCase cases[] = {
        {12, 0, false, false, false, -5, "201200", "@201200/"},
        {23, 59, true, false, true, -5, "202359", "@202359z"},
        {23, 59, true, false, false, -5, "202359", "z202359/"},
        {21, 30, false, true, false, -5, "210230", "@210230/"},
        {1, 5, false, true, false, 3, "192205", "@192205/"},
        {21, 30, true, true, true, -5, "202130", "@202130z"},  // a Zulu clock is not moved
    };
    for (const auto& c : cases) {
        TncFixture f;
        f.ts.clock().setCivil(2026, 12, 20, c.hour, c.minute, 0);
        f.s.cfg.clockZulu = c.zulu;
        f.s.cfg.hfBand = c.hf;
        f.s.cfg.timeZone = c.zone;
        f.s.tnc.newStampFormat = c.newFormat;
        refreshStamps(f.s);
        EXPECT_EQ(f.s.op.dayHourMin, c.dayHourMin) << c.hour << ":" << c.minute;
        // The blank at the end separates the stamp from the text and completes the 17 characters
        // in front of each table text.
        EXPECT_EQ(f.s.op.rxStamp, c.dayHourMin + " ");
        EXPECT_EQ(f.s.op.ownStamp, c.own);
    }
}

}  // namespace
}  // namespace zolt::testing
