/*
 * Checks the waits and timers against a test clock that moves only while the program idles or the
 * test sets it, so waited time can be measured closely. Timers compare seconds of the day, which
 * fall back to 0 at midnight; several tests therefore cross it. wallTime does not fall back and
 * serves as the yardstick.
 */
#include "station/waits.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

TEST(TncWait, BaudFactorsAreComparedAsText) {
    // "300" and "600" sort after "1200" as text and get 1, where a numeric comparison would put
    // them with the slow rates; "110" and the empty text sort before it and get 8.
    struct Case {
        const char* baud;
        double factor;
    } cases[] = {
        {"9600", 1}, {"4800", 2},  {"2400", 4}, {"1200", 8}, {"110", 8},
        {"300", 1},  {"19200", 1}, {"", 8},     {"600", 1},  {"1000", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(tncWaitFactor(c.baud), c.factor) << c.baud;
}

TEST(TncWait, ShortWaitsStretchLongOnesDoNot) {
    testing::TestStation t;
    auto& s = t.st();
    s.cfg.tncBaud = "1200";
    double start = t.clock().wallTime();
    // At 1200 baud the factor is 8, so 0.05 s becomes 0.4 s; the 0.5 s below stays as it is, and
    // pause leaves its 0.05 s unscaled.
    tncWait(s, 0.05);
    EXPECT_NEAR(t.clock().wallTime() - start, 0.4, 1e-6);
    start = t.clock().wallTime();
    tncWait(s, 0.5);
    EXPECT_NEAR(t.clock().wallTime() - start, 0.5, 1e-6);
    start = t.clock().wallTime();
    pause(s, 0.05);
    EXPECT_NEAR(t.clock().wallTime() - start, 0.05, 1e-6);
}

TEST(TncWait, AKeyWaitingDoesNotCutAPauseShort) {
    testing::TestStation t;
    t.type("x");
    double start = t.clock().wallTime();
    pause(t.st(), 2.0);
    EXPECT_NEAR(t.clock().wallTime() - start, 2.0, 1e-3);
    // The key must still be in the queue after the wait.
    EXPECT_EQ(t.io().keys().read(), "x");
}

TEST(TncWait, AcrossMidnightItEndsInsteadOfWaitingADay) {
    testing::TestStation t;
    t.clock().setCivil(2026, 12, 20, 23, 59, 59.5);
    double start = t.clock().wallTime();
    pause(t.st(), 1.0);
    // The start is taken again after midnight: at most one more full wait, never a day.
    double waited = t.clock().wallTime() - start;
    EXPECT_GE(waited, 1.0 - 1e-6);
    EXPECT_LE(waited, 2.0 + 1e-6);
}

TEST(Elapsed, AbsoluteDifferenceKeepsTimersBoundedAtMidnight) {
    // 23:59:58 plus 5 s: the first check after midnight expires it.
    EXPECT_TRUE(elapsed(1.0, 86398.0, 5));
    EXPECT_FALSE(elapsed(86400 - 1, 86398.0, 5));
    // The difference is 86396, so the timer expires although 4 s have passed; ending early is the
    // price of not waiting a day.
    EXPECT_TRUE(elapsed(3, 86399, 5));  // 00:00:03 against 23:59:59
}

TEST(MainLoop, PeriodicJobRunsAfterMidnight) {
    testing::TestStation t;
    auto& s = t.st();
    t.clock().setCivil(2026, 12, 20, 23, 59, 59);
    mainLoopPass(s);
    double first = s.tm.periodicJobTime;
    EXPECT_NEAR(first, 86399, 1e-6);
    t.clock().setCivil(2026, 12, 21, 0, 0, 3);
    mainLoopPass(s);
    EXPECT_NEAR(s.tm.periodicJobTime, 3, 1e-6);
    t.clock().advance(2);
    mainLoopPass(s);
    EXPECT_NEAR(s.tm.periodicJobTime, 3, 1e-6);  // not yet 5 s
}

TEST(MainLoop, FiredAlarmSoundsTenTonesEvenWhenQuiet) {
    testing::TestStation t;
    auto& s = t.st();
    s.cfg.quiet = true;
    s.op.alarmFired = true;
    s.op.alarmIndex = s.op.positIndex;
    periodicJob(s);
    int alarmTones = 0;
    // Counts only the alarm's own pattern, so other tones from the job would not disturb the
    // result.
    for (auto& tone : t.speaker().tones)
        if (tone.frequency == 2000 && tone.ticks == 1) ++alarmTones;
    EXPECT_EQ(alarmTones, 10);
}

TEST(MainLoop, FadingComesBackAfterAnHour) {
    testing::TestStation t;
    auto& s = t.st();
    s.cfg.tncPresent = false;  // nothing to send, so the job takes no time of its own
    s.sw.xmitEnabled = false;
    s.op.queryCountdown = 0;
    s.sw.fadeOn = false;
    s.tm.fadeOffTime = s.now();
    t.clock().advance(3599);
    periodicJob(s);
    EXPECT_FALSE(s.sw.fadeOn);
    t.clock().advance(2);
    periodicJob(s);
    EXPECT_TRUE(s.sw.fadeOn);
}

}  // namespace
}  // namespace zolt
