// The demo channel mixes stations of today's report forms with those of the older ones: a
// station on it lists both kinds at their places near home.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "sim/sim_device.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/capture_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

TEST(TodayDemo, TheDemoShowsTodaysFormsBesideTheOlderOnes) {
    TestStation ts;
    Station& s = ts.st();
    s.sw.xmitEnabled = false;
    openOnSim(ts, "");  // the demo traffic
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000Home", 80);
    double end = s.now() + 330;  // the first round is spread over five minutes
    while (s.now() < end)
        if (!mainLoopPass(s)) s.io.idle(0.05);

    // Today's tracker, radio, home, weather station and object; and the older forms' own.
    for (const char* call :
         {"KB3ZTA-9", "KC3ZTB-7", "N3ZTC", "W3ZTD", "REGATTA", "W3ZLM", "KC3ZLA-9"}) {
        SCOPED_TRACE(call);
        std::string key = stationKey(call), line;
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == key) line = s.tab.PositList[i];
        if (line.empty())
            for (int i = 1; i <= s.tab.positCount; ++i) ADD_FAILURE() << s.tab.PositList[i];
        ASSERT_FALSE(line.empty());
        double lat = valueOf(cols(line, 26, 27)) + valueOf(cols(line, 28, 32)) / 60;
        double lon = valueOf(cols(line, 35, 37)) + valueOf(cols(line, 38, 42)) / 60;
        EXPECT_EQ(cols(line, 33, 33), "N");
        EXPECT_EQ(cols(line, 43, 43), "W");
        EXPECT_LT(std::hypot(lat - 38.98, (lon - 76.48) * 0.78), 0.7);
    }
}

}  // namespace
}  // namespace zolt::testing
