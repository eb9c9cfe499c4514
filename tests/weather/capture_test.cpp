// A recorded channel with other stations' GPS sentences and weather reports, played through
// the simulated TNC into a running station: the POSITS lines it leaves.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "forms/text.h"
#include "sim/sim_device.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

const std::string kCapture =
    std::string(ZOLT_SOURCE_DIR) + "/tests/weather/fixtures/nmea_weather.cap";

TEST(NmeaWeatherCapture, PositsLinesAsPrescribed) {
    TestStation ts;
    Station& s = ts.st();
    std::string why;
    auto port = tncsim::makeSimSerial(ts.clock(), "replay=" + kCapture + ",nodigi", why);
    ASSERT_TRUE(port) << why;
    ts.io().setCom(1, std::move(port));
    s.periodicHook = periodicJob;
    s.cfg.quiet = true;
    s.sw.xmitEnabled = false;  // nothing of the own station's takes the TNC's lines
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    openPorts(s);
    flushTnc(s);  // as the start-up does: the TNC's prompts go, the capture starts after
    double end = s.now() + 120;
    while (s.now() < end)
        if (!mainLoopPass(s)) s.io.idle(0.05);

    const std::vector<std::string> expected = {
        // GGA completed by its VTG: course and speed; SSID 9 draws ">". The dates of these
        // years choose the time-stamp form "@" + DDHHMM + "z".
        "N0ABC-9   201200 @201200z3858.80N/07628.80W>045/025/12.3 Altitude/raw*/GGA FIX",
        // RMC of several systems with a lower-case checksum, stored at once; SSID 5 is "Y".
        "KD9XYZ-5  201200 @201200z3859.10N/07629.20WY270/012/raw*/RMC Fix",
        // LORAN-C: no time of its own.
        "N0XYZ     201200 @201200/3857.50N/07627.50W/GLL/NUL/raw*/Last LORAN fix",
        // A TNC's bare fix becomes a short GGA; SSID 7 is "'".
        "N1ABC-7   201200 @201200z3856.00N/07626.00W'GGA/NUL/raw*/PACCOMM 3.1 GGA",
        // The void RMC of N2ABC and the GGA of N3ABC with a bad checksum leave no line.
        // A weather station: its raw record rewrites the weather columns.
        "N0WX      201200 @201200/3858.00N/07630.00W_225/008/T072/U-II(remote)",
        "KC3ABC    201200 !******/3857.00N/07631.00W_270/012/T055/D040/B132/WX rept",
        // A GGA without VTG, stored by the main loop 2 s later.
        "N4ABC     201200 @201200z3853.00N/07623.00W/GGA/NUL/raw*/GGA FIX",
    };
    std::vector<std::string> posits;
    for (int i = 1; i <= s.tab.positCount; ++i) posits.push_back(rtrim(s.tab.PositList[i]));
    EXPECT_EQ(posits, expected);
    // The weather query at 12:00:50 made the own report due within 10 s.
    EXPECT_GE(s.tm.nextPosTime, 12 * 3600 + 49.5);
    EXPECT_LE(s.tm.nextPosTime, 12 * 3600 + 60);
}

}  // namespace
}  // namespace zolt::testing
