// Own objects on the air: the growing uplink schedule, kill and uplink commands, the X key and
// net control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keyboard.h"
#include "app/main_loop.h"
#include "lists/status_rows.h"
#include "objects/net_control.h"
#include "objects/object_uplink.h"
#include "objects/objects.h"
#include "tnc/tnc_fixture.h"
#include "tnc/tnc_link.h"

namespace zolt::testing {
namespace {

// A line of the station list, counted from index 0: ten columns of name, the six digits of the
// reception stamp, a blank, and at index 17 the mark. In these tests '+' marks an own object that
// is being sent, '_' an own object that was killed, '*' an object without an uplink of ours, and
// '@' a station.
const std::string kTent = "TENT1     201200 +201200/4001.00N/07501.00W;000/000/Test Hill";
const std::string kSent = "TENT1    *201200/4001.00N/07501.00W;000/000/Test Hill\r";
const std::string kKilled = "TENT1    _201200/4001.00N/07501.00W;000/000/Test Hill\r";

// Built inside the test body instead of through TEST_F, so a loop can start each turn with a fresh
// station, as the kill and uplink test does.
struct Uplink : TncFixture {
    Uplink() {
        openPorts(s);
        // Drops whatever opening the ports wrote, so that checks for an empty log see only what
        // the test itself caused.
        tnc->writes.clear();
        // Own beacons and reports far off, so that only objects go out.
        s.tm.nextBeaconTime = s.tm.nextPosTime = s.now() + 1e5;
    }
    // Slot 0 is the station's own line, so the count goes up before it is used and the first
    // object lands in slot 1. A due time of 0 is already past, which makes a wrongly scheduled
    // line go out at the first pass.
    int add(const std::string& line, double interval, double due) {
        int i = ++s.tab.positCount;
        s.tab.PositList[i] = padTo(line, 80);
        s.tab.positXmitInterval[i] = interval;
        s.tab.positXmitTime[i] = due;
        return i;
    }
    // The transmit job every half second, as the periodic job runs it.
    void runFor(double seconds) {
        // The end is a time and not a number of passes, because a sending moves the clock as well.
        double end = s.now() + seconds;
        while (s.now() < end) {
            transmitJob(s);
            ts.clock().advance(0.5);
        }
    }
    // The seconds between one sending of the text and the next; n sendings give n - 1 gaps, and
    // one sending or none gives an empty list.
    std::vector<double> gaps(const std::string& text) const {
        auto t = tnc->timesOf(text);
        std::vector<double> g;
        for (size_t i = 1; i < t.size(); ++i) g.push_back(t[i] - t[i - 1]);
        return g;
    }
    // Each repeat comes at the first pass after it is due; the send step itself takes 0.6 s.
    static void expectSchedule(const std::vector<double>& got, double first) {
        double interval = first;
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_GE(got.size(), 4u);
        for (size_t i = 0; i < got.size(); ++i) {
            // The interval grows before it is compared, so the first gap is already a stretched
            // one: from 5 it is 5 * 1.5 + 2 = 9.5. The limits follow from 0.6 s of sending plus up
            // to 0.5 s until the next pass, 0.6 to 1.1 s in all, with 0.1 s to spare on either
            // side.
            interval = std::min(interval * 1.5 + 2, 750.0);
            EXPECT_GE(got[i], interval + 0.5) << "repeat " << i + 1;
            EXPECT_LE(got[i], interval + 1.2) << "repeat " << i + 1;
        }
    }
};

// The mark passed in decides the outcome, not the one in the line: kTent carries '+', yet '_'
// turns it into the killed form. A live object goes out with '*' after a name field of nine
// columns, and the padding to 80 is gone. The carriage return is not part of the report, so the
// test adds it before comparing with what the TNC is sent.
TEST(ObjectReport, IsTheLineWithoutItsReceptionStamp) {
    EXPECT_EQ(objectReport(padTo(kTent, 80), '+') + "\r", kSent);
    EXPECT_EQ(objectReport(padTo(kTent, 80), '_') + "\r", kKilled);
    // A received object sent by net control keeps its own name field.
    EXPECT_EQ(objectReport("BALLOON   201200 *092345z3858.68N/07629.52WO", '+'),
              "BALLOON  *092345z3858.68N/07629.52WO");
}

TEST(ObjectUplink, RepeatsStretchFromTheFirstSendingAfterAnEdit) {
    Uplink f;
    double t0 = f.s.now();
    f.add(kTent, 5, t0);
    f.runFor(400);
    auto times = f.tnc->timesOf(kSent);
    ASSERT_FALSE(times.empty());
    EXPECT_LE(times[0] - t0, 1.2);       // at the next pass
    f.expectSchedule(f.gaps(kSent), 5);  // 9.5, 16.25, 26.4, 41.6 ...
    EXPECT_TRUE(f.s.objects.objPending);
    // The time shown for the next object is the due time of the only own object, in slot 1.
    EXPECT_DOUBLE_EQ(f.s.objects.objNextTime, f.s.tab.positXmitTime[1]);
}

TEST(ObjectUplink, RepeatsReachTheLongestPeriodAndStayThere) {
    Uplink f;
    f.s.cfg.maxBeaconPeriod = 60;
    f.add(kTent, 5, f.s.now());
    f.runFor(400);
    auto g = f.gaps(kSent);
    ASSERT_GE(g.size(), 6u);
    // The gaps before the limit are 9.5, 16.25, 26.4 and 41.6; the fifth would be 64.3 and is held
    // at 60, so the check starts at index 4.
    for (size_t i = 4; i < g.size(); ++i) {
        EXPECT_GE(g[i], 60.5);
        EXPECT_LE(g[i], 61.2);
    }
    // The limited value is what gets stored, so the interval does not go on growing unseen behind
    // the limit.
    EXPECT_EQ(f.s.tab.positXmitInterval[1], 60);
}

// Both commands must replace the old interval of 400 and bring the due time forward from 300 s
// ahead, or nothing would go out in the 200 s of the run. Starting from 8 the first four gaps add
// up to 130 s and a fifth would pass 200, so the run holds just the four that expectSchedule asks
// for.
TEST(ObjectUplink, KillAndUplinkStartTheScheduleFromEight) {
    for (char command : {'K', 'U'}) {
        SCOPED_TRACE(command);
        Uplink f;
        int i =
            f.add(command == 'K' ? kTent
                                 : "TENT1     201200 *201200/4001.00N/07501.00W;000/000/Test Hill",
                  400, f.s.now() + 300);
        objectCommand(f.s, i, command);
        EXPECT_EQ(f.s.tab.PositList[i][17], command == 'K' ? '_' : '+');
        f.runFor(200);
        const std::string& sent = command == 'K' ? kKilled : kSent;
        // The other form must not go out even once, so the new mark has to be in place before the
        // first sending.
        EXPECT_EQ(f.tnc->timesOf(command == 'K' ? kSent : kKilled).size(), 0u);
        f.expectSchedule(f.gaps(sent), 8);  // 14, 23, 36.5 ...
    }
}

TEST(ObjectUplink, CommandsOnlyChangeWhatTheyMayChange) {
    Uplink f;
    int obj = f.add(kTent, 40, f.s.now() + 30);
    int heard = f.add("KD9XYZ    201200 @201200/4002.00N/07502.00W>090/030", 8, 0);
    objectCommand(f.s, heard, 'K');  // only an own object can be killed
    objectCommand(f.s, heard, 'Q');
    EXPECT_EQ(f.s.tab.PositList[heard][17], '@');
    objectCommand(f.s, 0, 'U');  // the own line is never an object
    EXPECT_EQ(f.s.tab.PositList[0][17], '@');
    // Q ends the uplink by changing the mark alone; the interval of 40 stays. It also leaves the
    // '*' from which the U below has to bring back the '+'.
    objectCommand(f.s, obj, 'Q');
    EXPECT_EQ(f.s.tab.PositList[obj][17], '*');
    EXPECT_EQ(f.s.tab.positXmitInterval[obj], 40);
    f.s.sw.uplinksOn = false;
    objectCommand(f.s, obj, 'U');  // uplinked, but no schedule while uplinks are off
    EXPECT_EQ(f.s.tab.PositList[obj][17], '+');
    EXPECT_EQ(f.s.tab.positXmitInterval[obj], 40);
    // Runs well past the due time 30 s ahead, so the silence comes from the switch and not from an
    // object that is not due yet.
    f.runFor(100);
    EXPECT_TRUE(f.tnc->timesOf(kSent).empty());
    EXPECT_FALSE(f.s.objects.objPending);
}

TEST(ObjectUplink, XSendsEveryOwnObjectAtOnceWithoutTouchingTheSchedules) {
    Uplink f;
    f.s.sw.xmitEnabled = false;
    double later = f.s.now() + 300;
    int a = f.add(kTent, 23, later);
    int b = f.add("TENT2     201200 _201200/4003.00N/07503.00W;", 14, later);
    f.add("BALLOON   201200 *092345z3858.68N/07629.52WO", 8, 0);  // not ours
    f.runFor(10);
    EXPECT_TRUE(f.tnc->writes.empty());  // transmitting is off
    // Works although xmitEnabled is still false, and on objects not due for another 300 s. The
    // live object and the killed one each go out once.
    transmitNow(f.s);
    EXPECT_EQ(f.tnc->timesOf(kSent).size(), 1u);
    EXPECT_EQ(f.tnc->timesOf("TENT2    _201200/4003.00N/07503.00W;\r").size(), 1u);
    EXPECT_EQ(f.tnc->all().find("BALLOON"), std::string::npos);
    EXPECT_EQ(f.s.tab.positXmitInterval[a], 23);
    EXPECT_EQ(f.s.tab.positXmitTime[a], later);
    EXPECT_EQ(f.s.tab.positXmitInterval[b], 14);
    EXPECT_EQ(f.s.tab.positXmitTime[b], later);
}

TEST(ObjectUplink, StatusRowCountsDownToTheNextObject) {
    Uplink f;
    f.add(kTent, 5, f.s.now() + 30);
    transmitJob(f.s);
    statusRow1(f.s);
    // Beacon and position report are 1e5 s away and show as >9. The two pieces checked share
    // column 72, the blank before the O.
    EXPECT_EQ(f.ts.row(1).substr(65, 8), "B>9 P>9 ");
    EXPECT_EQ(f.ts.row(1).substr(72, 4), " O30");
    f.s.tab.PositList[1][17] = '*';
    // The job has to pass over the list again before the row is drawn, so that the changed mark
    // can take the countdown away.
    transmitJob(f.s);
    statusRow1(f.s);
    EXPECT_EQ(f.ts.row(1).substr(72, 4), "    ");
}

TEST(NetControl, SendsEveryObjectOfTheListInTurn) {
    Uplink f;
    f.add("KD9XYZ    201200 @201200/4002.00N/07502.00W>090/030", 8, 0);
    int balloon = f.add("BALLOON   201200 *092345z3858.68N/07629.52WO", 8, 0);
    f.add(kTent, 500, f.s.now() + 1000);  // an own object keeps its own schedule
    f.add("TRUCK1    201200 *092345z3859.00N/07630.00Wk", 8, 0);
    f.ts.key("CTRL-N");
    f.ts.type("30");
    f.ts.key("ENTER");
    keyboardStep(f.s);
    ASSERT_TRUE(netControlActive(f.s));
    EXPECT_EQ(f.ts.row(24).substr(0, 30), "***  CAUTION !  NETCON is enab");
    // A key other than X, so that the check after the passes can tell whether a sending left its
    // own key here.
    f.s.op.lastKey = "P";
    // Only netControlStep runs, never transmitJob, so any TENT1 in the log would be net control's
    // doing. With passes 5 s apart, a period of 30 s comes out as 35 s or seven passes; 80 passes
    // hold twelve sendings, six for each of the two objects.
    for (int pass = 0; pass < 80; ++pass) {
        netControlStep(f.s);
        f.ts.clock().advance(5);
    }
    std::string all = f.tnc->all();
    auto b = f.tnc->timesOf("BALLOON  *092345z3858.68N/07629.52WO\r");
    auto t = f.tnc->timesOf("TRUCK1   *092345z3859.00N/07630.00Wk\r");
    ASSERT_GE(b.size(), 6u);
    ASSERT_GE(t.size(), 6u);
    // One a period, the two taking turns.
    EXPECT_NEAR(t[0] - b[0], 35, 1);
    EXPECT_NEAR(b[1] - t[0], 35, 1);
    EXPECT_EQ(all.find("KD9XYZ"), std::string::npos);
    EXPECT_EQ(all.find("TENT1"), std::string::npos);
    EXPECT_EQ(f.s.tab.positXmitInterval[balloon], 8);  // no schedule changes
    EXPECT_EQ(f.s.tab.positXmitTime[balloon], 0);
    EXPECT_EQ(f.s.op.lastKey, "P");  // the X of each sending is not left behind

    // The same key switches net control off again, this time without asking for a period, and
    // clears the caution from row 24.
    f.ts.key("CTRL-N");
    keyboardStep(f.s);
    EXPECT_FALSE(netControlActive(f.s));
    EXPECT_EQ(f.ts.row(24).substr(0, 79), std::string(79, ' '));
}

TEST(NetControl, NoPeriodSendsAtEveryPassAndUplinksAreNeeded) {
    Uplink f;
    f.add("BALLOON   201200 *092345z3858.68N/07629.52WO", 8, 0);
    f.ts.key("CTRL-N");
    f.ts.key("ENTER");  // no period is a period of 0
    keyboardStep(f.s);
    ASSERT_TRUE(netControlActive(f.s));
    EXPECT_EQ(f.s.objects.netconPeriod, 0);
    for (int pass = 0; pass < 4; ++pass) {
        netControlStep(f.s);
        f.ts.clock().advance(5);
    }
    EXPECT_EQ(f.tnc->timesOf("BALLOON  *092345z3858.68N/07629.52WO\r").size(), 4u);
    // Forgets the four sendings so far, so that the last check covers only the passes with uplinks
    // off.
    f.tnc->writes.clear();
    f.s.sw.uplinksOn = false;
    for (int pass = 0; pass < 10; ++pass) {
        netControlStep(f.s);
        f.ts.clock().advance(5);
    }
    EXPECT_TRUE(f.tnc->writes.empty());
}

}  // namespace
}  // namespace zolt::testing
