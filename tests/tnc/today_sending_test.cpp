// What the station starts with today's forms chosen: its own position, the TNC set-up and
// path that go with them, and the setting kept in the configuration.
#include "tnc/today_sending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objects/object_uplink.h"
#include "setup/config.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

// Cuts the output at each carriage return and drops whatever follows the last one, so a line the
// program has not finished does not count: "A\rB" gives only "A".
std::vector<std::string> linesWritten(const TimedSerial& tnc) {
    std::vector<std::string> out;
    std::string all = tnc.all(), cur;
    for (char c : all) {
        if (c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// Compares whole lines, so text standing inside a longer line is no match and a missing or extra
// character fails the test.
bool wrote(const TimedSerial& tnc, const std::string& line) {
    auto l = linesWritten(tnc);
    return std::find(l.begin(), l.end(), line) != l.end();
}

TEST(TodaySending, OwnPositionGoesOutAsAMessagingStationsReport) {
    for (bool today : {false, true}) {
        TncFixture f;
        f.s.cfg.todayForms = today;
        f.s.op.lastKey = "X";
        sendPositionReport(f.s);
        EXPECT_TRUE(wrote(*f.tnc, today ? "=4903.50N/07201.75W-000/000Home"
                                        : "@201200/4903.50N/07201.75W-000/000Home"))
            << today;
        // The TNC's own beacon after the program quits takes no messages.
        EXPECT_EQ(f.s.tnc.pendingTncCommand, today ? "BT !4903.50N/07201.75W-000/000Home"
                                                   : "BT /201200/4903.50N/07201.75W-000/000Home");
    }
}

TEST(TodaySending, OwnWeatherGoesOutAsTodaysFields) {
    // Pressure gains its leading digits: B132 goes out as b10132 and B987 as b09987. R03 and P11
    // gain a zero to make three digits, and T -5 becomes t-05. D050 has no field of its own here
    // and moves into the text after a slash, while a temperature of dots is left out.
    const struct {
        const char* columns;  // from column 44
        const char* sent;     // after the position
    } cases[] = {
        {"_090/005/T -5/B132/R03/WX rept", "_090/005t-05r030b10132/WX rept"},
        {"_360/012/T072/D050/B987/R00/P11/WX", "_360/012t072r000p110b09987/D050/WX"},
        {"_220/004/T...", "_220/004"},
    };
    for (const auto& c : cases) {
        TncFixture f;
        f.s.cfg.todayForms = true;
        f.s.op.lastKey = "X";
        // Row 0 is the station's own. Writing from column 44 replaces the symbol and all after it
        // but leaves the position in columns 26 to 43, which is why each case expects the same
        // position.
        putField(f.s.tab.PositList[0], 44, 80, c.columns);
        sendPositionReport(f.s);
        EXPECT_TRUE(wrote(*f.tnc, std::string("=4903.50N/07201.75W") + c.sent)) << f.tnc->all();
    }
}

TEST(TodaySending, ObjectsGoOutInTodaysForm) {
    for (bool today : {false, true}) {
        TncFixture f;
        f.s.cfg.todayForms = today;
        f.s.sw.uplinksOn = true;
        f.s.op.lastKey = "X";
        f.s.tab.positCount = 1;
        f.s.tab.PositList[1] =
            padTo("BALLOON   201200 +201155z3859.00N/07630.00WO090/012 up high", 80);
        transmitObject(f.s, 1, '+');
        // The name is cut to nine characters and the row's own time, 201200, is not sent; the '+'
        // kept in the row becomes '*' on the air. Today's form differs only by the leading
        // semicolon.
        std::string older = "BALLOON  *201155z3859.00N/07630.00WO090/012 up high";
        EXPECT_TRUE(wrote(*f.tnc, today ? ";" + older : older)) << today;
    }
}

TEST(TodaySending, TheTncKeepsNoRelayAliasAndDoesNotDigipeat) {
    TncFixture f;
    f.s.cfg.todayForms = true;
    initTnc(f.s);
    EXPECT_TRUE(wrote(*f.tnc, "DIGi off"));
    EXPECT_FALSE(wrote(*f.tnc, "DIGi on"));
    EXPECT_FALSE(wrote(*f.tnc, "MYA RELAY"));
    // The older forms as before.
    TncFixture g;
    initTnc(g.s);
    EXPECT_TRUE(wrote(*g.tnc, "DIGi on"));
    EXPECT_TRUE(wrote(*g.tnc, "MYA RELAY"));
}

TEST(TodaySending, TheSettingBringsItsPathAndIsKeptInTheConfiguration) {
    TncFixture f;
    auto& c = f.s.cfg;
    // The path is swapped only if it is the one that goes with the forms being left: RELAY becomes
    // kTodayPath and comes back on the second toggle.
    c.unprotoPath = "RELAY";
    toggleTodayForms(f.s);
    EXPECT_TRUE(c.todayForms);
    EXPECT_EQ(c.unprotoPath, kTodayPath);
    auto lines = configLines(f.s);
    EXPECT_EQ(lines[32], "-1 ");
    toggleTodayForms(f.s);
    EXPECT_EQ(c.unprotoPath, "RELAY");
    // A path of the operator's own stays as it is.
    c.unprotoPath = "Q5DIG,WIDE2-1";
    toggleTodayForms(f.s);
    EXPECT_EQ(c.unprotoPath, "Q5DIG,WIDE2-1");
    // The setting is the line at index 32, "-1 " for on and " 0 " for off. The field is cleared
    // before the first load, so only the line can turn it on, and the second load has to turn it
    // off again.
    lines[32] = "-1 ";
    c.todayForms = false;
    ASSERT_TRUE(applyConfigLines(f.s, lines));
    EXPECT_TRUE(c.todayForms);
    lines[32] = " 0 ";
    ASSERT_TRUE(applyConfigLines(f.s, lines));
    EXPECT_FALSE(c.todayForms);
}

}  // namespace
}  // namespace zolt::testing
