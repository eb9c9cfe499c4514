/*
 * Runs the dialogue that asks for the sensor refresh period and the transmit period, and checks
 * the settings and the report timer it leaves behind. Answers are queued as keys before the call,
 * so the dialogue finds them waiting. A table covers the limits, a scripted run captures the
 * questions on the screen, and the last test reaches the same dialogue through the setup menu.
 */
#include "sensors/sensor_periods.h"

#include <gtest/gtest.h>

#include <functional>

#include "forms/text.h"
#include "platform/script.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

TEST(SensorPeriods, AnswersAndTheirLimits) {
    struct Case {
        const char* name;
        std::function<void(Station&)> setup;
        // One answer per question, each ended by Enter; a bare Enter keeps the value shown.
        std::string typed;
        // The interval is half of the typed period, not of the corrected one: 4 is raised to 10
        // but gives 2, and 301 gives 150.
        float refresh, xmit, posInterval;
        bool reportDue;
    } cases[] = {
        {"weather station read at most every 5 s", [](Station& s) { s.cfg.wxOn = true; }, "2\r\r",
         5, 600, 30, false},
        {"direction finder every second", [](Station& s) { s.cfg.dfOn = 99; }, "0\r\r", 1, 600, 30,
         false},
        {"GPS", [](Station& s) { s.cfg.gpsOn = true; }, "3\r\r", 5, 600, 30, false},
        {"street-map output", [](Station& s) { s.cfg.streetsOut = true; }, "1\r\r", 5, 600, 30,
         false},
        {"no sensor takes the answer", [](Station&) {}, "2\r\r", 2, 600, 30, false},
        {"transmit period below 10", [](Station&) {}, "\r4\r", 30, 10, 2, true},
        {"transmit period taken, half of it the interval", [](Station&) {}, "\r301\r", 30, 301, 150,
         true},
        {"single-port GPS asks only the transmit period", [](Station& s) { s.cfg.spmOn = true; },
         "120\r", 30, 120, 60, true},
        {"hybrid port asks both", [](Station& s) { s.cfg.spmOn = s.cfg.hspOn = true; }, "12\r120\r",
         12, 120, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation t;
        Station& s = t.st();
        // Set well ahead, so that it can equal now() only if the call made a report due.
        s.tm.nextPosTime = s.now() + 500;
        c.setup(s);
        t.type(c.typed);
        setSensorPeriods(s);
        // A key left over would mean fewer questions than answers, which is how the single-port
        // row shows that only one is asked.
        EXPECT_FALSE(t.io().keys().hasKey());
        EXPECT_EQ(s.cfg.refreshPeriod, c.refresh);
        EXPECT_EQ(s.cfg.xmitPeriod, c.xmit);
        EXPECT_EQ(s.sw.posInterval, c.posInterval);
        EXPECT_EQ(s.tm.nextPosTime == s.now(), c.reportDue);
    }
}

TEST(SensorPeriods, QuestionsShowTheCurrentValues) {
    TestStation t;
    auto first = (t.folder() / "first.txt").string(), second = (t.folder() / "second.txt").string();
    auto script = std::make_unique<platform::Script>();
    script->loadText("wait 1\ntextdump " + first + "\nkey ENTER\nwait 1\ntextdump " + second +
                     "\nkey ENTER\n");
    t.io().setScript(std::move(script));
    t.st().cfg.refreshPeriod = 20;
    setSensorPeriods(t.st());
    auto row23 = [&](const std::string& name) {
        std::string dump = t.readFile(name);
        size_t at = 0;
        // Each round steps past one line feed, so 22 rounds end at the start of row 23.
        for (int i = 0; i < 22; ++i) at = dump.find('\n', at) + 1;
        return dump.substr(at, dump.find('\n', at) - at);
    };
    EXPECT_EQ(rtrim(row23("first.txt")),
              " Enter desired GPS/LORAN/WX/DF screen refresh period in secs ( 20 )");
    EXPECT_EQ(rtrim(row23("second.txt")),
              " Enter transmit period for your GPS/WX/DF packet in secs ( 600 )");
    EXPECT_EQ(rtrim(t.row(23)), "") << "the prompt row is cleared afterwards";
}

TEST(SensorPeriods, SetupPosrate) {
    TestStation t;
    t.st().cfg.wxOn = true;
    // P opens the dialogue and 2 is raised to 5, the weather station's minimum.
    t.type("P2\r\r");
    setupMenu(t.st());
    EXPECT_EQ(t.st().cfg.refreshPeriod, 5);
}

}  // namespace
}  // namespace zolt::testing
