/*
 * Sets clocks by hand and checks that date, time, seconds and weekday read back as set, that a new
 * time of day leaves the date alone, and that start strings are parsed strictly.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace zolt::platform {
namespace {

TEST(Clock, CivilDatesRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* date;
        const char* time;
    } cases[] = {
        {2026, 12, 20, 19, 5, 23, "12-20-2026", "19:05:23"},
        {2000, 2, 29, 0, 0, 0, "02-29-2000", "00:00:00"},
        {1999, 12, 31, 23, 59, 59, "12-31-1999", "23:59:59"},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        clock.setCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(clock.date(), c.date);
        EXPECT_EQ(clock.time(), c.time);
        // now() counts seconds since midnight, so 19:05:23 gives 68400 + 300 + 23 = 68723.
        EXPECT_DOUBLE_EQ(clock.now(), c.h * 3600 + c.mi * 60 + c.s);
    }
    ManualClock sunday;
    sunday.setCivil(2026, 12, 20, 12, 0, 0);
    // Weekdays count from Sunday as 0.
    EXPECT_EQ(sunday.civil().weekday, 0);
}

TEST(Clock, SettingTheTimeKeepsTheDate) {
    ManualClock clock;
    clock.setCivil(2026, 12, 20, 10, 0, 0);
    clock.setTimeOfDay(3600.5);
    EXPECT_EQ(clock.date(), "12-20-2026");
    EXPECT_EQ(clock.time(), "01:00:00");
    SystemClock fast(clock.wallTime(), 100);
    fast.setTimeOfDay(7200);
    // Only hours and minutes are compared, as the clock may have moved on since it was set.
    EXPECT_EQ(fast.time().substr(0, 5), "02:00");
    EXPECT_EQ(fast.date(), "12-20-2026");
}

TEST(Clock, ClockStartParsing) {
    double wall = 0;
    EXPECT_TRUE(parseClockStart("2026-12-20 23:59:58", wall));
    EXPECT_DOUBLE_EQ(civilFromWall(wall).second, 58);
    // One case each: empty, no time, month 13, hour 24, a trailing character, and no date at all.
    for (const char* bad : {"", "2026-12-20", "2026-13-01 00:00:00", "2026-12-20 24:00:00",
                            "2026-12-20 10:00:00x", "today"})
        EXPECT_FALSE(parseClockStart(bad, wall)) << bad;
}

}  // namespace
}  // namespace zolt::platform
