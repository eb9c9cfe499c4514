#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "sim/sim_df.h"
#include "sim/sim_gps.h"
#include "sim/sim_wx.h"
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

// The simulated instruments say when they send next, so the loop sleeps from one send to the
// next; what they send arrives when it is sent, the same as when they were looked at every
// 50 ms.
TEST(MainLoop, SimulatedInstrumentsWakeTheLoopOnlyWhenTheySend) {
    struct Arrival {
        double wall;
        std::string bytes;
    };
    // Ten seconds of a port as the loop's wait treats it: asleep until the port's next input
    // (or looked at every 50 ms), then reading what came. Counts the wakeups.
    constexpr double kRun = 10.3;
    auto run = [](platform::SerialPort& port, platform::ManualClock& clock, bool polled,
                  int& wakeups) {
        std::vector<Arrival> got;
        wakeups = 0;
        port.open(4800);
        const double from = clock.wallTime(), end = from + kRun;
        for (int k = 1;; ++k) {
            if (polled) {
                if (k * 0.05 > kRun) break;
                clock.set(from + k * 0.05);
            } else {
                double sleep = port.inputDueIn(clock);
                if (sleep > end - clock.wallTime()) break;
                clock.advance(sleep);
            }
            ++wakeups;
            port.receive();
            std::string bytes = port.readAll();
            if (!bytes.empty()) got.push_back({clock.wallTime(), bytes});
        }
        return got;
    };
    const double start = 1798027200.25;  // 12:00:00.25; a quarter keeps the sums exact
    simdf::Options doppler, vorka;
    doppler.bearing = 225;
    vorka.design = simdf::Design::Vorka;
    vorka.bearing = 90;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<platform::SerialPort>(platform::Clock&)> make;
        double first, every;  // when the first send is due, and the time between sends
    } cases[] = {
        {"sim-gps",
         [](platform::Clock& c) { return std::make_unique<simgps::SimGpsSerial>(c, simgps::Route{}); },
         start + 0.75, 1},
        {"sim-wx",
         [](platform::Clock& c) { return std::make_unique<simwx::SimWxSerial>(c, simwx::Weather{}); },
         start + 0.75, 1},
        {"sim-df, Doppler Systems",
         [&](platform::Clock& c) { return std::make_unique<simdf::SimDfSerial>(c, doppler); },
         start + 0.5, 0.5},
        {"sim-df, VORKA",
         [&](platform::Clock& c) { return std::make_unique<simdf::SimDfSerial>(c, vorka); },
         start + 0.125, 0.125},
    };
    for (const auto& c : cases) {
        platform::ManualClock dueClock(start), polledClock(start);
        auto due = c.make(dueClock), polled = c.make(polledClock);
        int dueWakeups = 0, polledWakeups = 0;
        auto byDue = run(*due, dueClock, false, dueWakeups);
        auto byPolling = run(*polled, polledClock, true, polledWakeups);
        auto sends = static_cast<size_t>(std::floor((start + kRun - c.first) / c.every)) + 1;
        EXPECT_EQ(byDue.size(), sends) << c.what;
        EXPECT_EQ(dueWakeups, static_cast<int>(byDue.size())) << c.what << ": a wakeup for nothing";
        EXPECT_EQ(polledWakeups, 206) << c.what;
        std::string dueBytes, polledBytes;
        for (size_t i = 0; i < byDue.size(); ++i) {
            EXPECT_DOUBLE_EQ(byDue[i].wall, c.first + static_cast<double>(i) * c.every)
                << c.what << ", send " << i;
            dueBytes += byDue[i].bytes;
        }
        for (const auto& a : byPolling) polledBytes += a.bytes;
        EXPECT_EQ(dueBytes, polledBytes) << c.what;
        // Each send reached the poller within its 50 ms.
        ASSERT_EQ(byPolling.size(), byDue.size()) << c.what;
        for (size_t i = 0; i < byDue.size(); ++i) {
            EXPECT_EQ(byPolling[i].bytes, byDue[i].bytes) << c.what << ", send " << i;
            EXPECT_NEAR(byPolling[i].wall, byDue[i].wall + 0.025, 0.026) << c.what << ", send " << i;
        }
    }
}

}  // namespace
}  // namespace zolt
