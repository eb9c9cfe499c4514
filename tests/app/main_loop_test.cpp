#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/serial.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

// With nothing to do the loop sleeps until its next timer, never more than a second.
TEST(MainLoop, SleepsUntilTheNextTimerAtMostASecond) {
    struct Case {
        const char* what;
        double periodicAgo;  // seconds since the periodic job ran (negative: later in the day)
        double fixAgo;       // since a held-back fix, or 0 for none
        bool gps;
        double auxAgo;
        double sleep;
    } cases[] = {
        {"the periodic job 1 s ago", 1, 0, false, 0, 1},
        {"the periodic job 4.5 s ago", 4.5, 0, false, 0, 0.5},
        {"the periodic job overdue", 9, 0, false, 0, 0},
        {"the periodic job just before midnight", -86390, 0, false, 0, 0},
        {"a fix held 1.8 s", 1, 1.8, false, 0, 0.2},
        {"a GPS reading due in 0.3 s", 1, 0, true, 29.7, 0.3},
    };
    for (const auto& c : cases) {
        testing::TestStation t;
        Station& s = t.st();
        double now = s.now();
        s.tm.periodicJobTime = now - c.periodicAgo;
        s.tm.fixPendingTime = c.fixAgo ? now - c.fixAgo : 0;
        if (c.gps) {
            s.cfg.gpsOn = true;
            s.cfg.auxPort = "COM2:";
            s.cfg.refreshPeriod = 30;
            s.tm.auxReadTime = now - c.auxAgo;
            t.com2().open(4800);
            t.com2().feed(std::string(50, 'x'));  // a sentence's worth waits
        }
        EXPECT_NEAR(secondsUntilDue(s), c.sleep, 0.01) << c.what;
    }
}

TEST(MainLoop, PortsSayWhenInputMayComeWithoutTheirDescriptor) {
    testing::TestStation t;
    auto& clock = t.io().clock();
    platform::NullSerial none;
    none.open(9600);
    EXPECT_EQ(none.inputDueIn(clock), std::numeric_limits<double>::infinity());
    // An in-process device that cannot tell is looked at now and then.
    t.com1().open(9600);
    EXPECT_DOUBLE_EQ(t.com1().inputDueIn(clock), 0.05);
    t.com1().close();
    EXPECT_EQ(t.com1().inputDueIn(clock), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace zolt
