// The demo channel as a station hears it over a simulated hour.
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kisstnc/frame.h"
#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "sim/channel.h"

namespace zolt::tncsim {
namespace {

struct HeardHour {
    std::vector<int> bulletinSeconds;  // when each bulletin line was heard
    std::vector<int> perWindow;        // monitored lines in each 20-second window
};

// An hour of the demo through a monitoring TNC with the channel's digipeaters, read every
// second; the station measures the load about every 20 s.
HeardHour hearAnHour(unsigned seed) {
    platform::ManualClock clock;
    clock.setCivil(2026, 12, 20, 19, 0, 0);
    Channel ch(&clock);
    ch.addStandardDigipeaters();
    ch.addSource(std::make_unique<DemoScenario>(seed));
    Tnc tnc(ch);
    tnc.write(
        "\x03"
        "Echo off\rAUTOLF off\r");
    tnc.read();
    HeardHour h;
    std::string held;
    int inWindow = 0;
    for (int s = 1; s <= 3600; ++s) {
        clock.advance(1);
        held += tnc.read();
        for (size_t cr; (cr = held.find('\r')) != std::string::npos; held.erase(0, cr + 1)) {
            if (cr == 0) continue;
            ++inWindow;
            Frame f;
            if (parseMonitorLine(held.substr(0, cr), f) && f.info.starts_with("BLN") &&
                f.info.size() > 10 && f.info[9] == ':')
                h.bulletinSeconds.push_back(s);
        }
        if (s % 20 == 0) {
            h.perWindow.push_back(inWindow);
            inWindow = 0;
        }
    }
    return h;
}

// A demo user sees a bulletin within minutes, and the channel load meter (200 x lines /
// seconds, so 100 % is 10 lines in 20 s) reads below 100 % nearly all the time, also in the
// first minutes, when every station is heard for the first time, and after a query.
TEST(DemoScenario, AnHourHasBulletinsAndABelievableLoad) {
    for (unsigned seed : {1u, 2u, 3u}) {
        HeardHour h = hearAnHour(seed);
        EXPECT_GE(h.bulletinSeconds.size(), 5u) << "seed " << seed;  // each, and repeated
        EXPECT_LE(h.bulletinSeconds.empty() ? 3600 : h.bulletinSeconds.front(), 300) << seed;

        std::string loads;
        int high = 0, peak = 0;
        for (int n : h.perWindow) {
            loads += std::to_string(n * 10) + " ";
            if (n * 10 >= 100) ++high;
            peak = std::max(peak, n * 10);
        }
        EXPECT_LE(high * 10, static_cast<int>(h.perWindow.size())) << seed << ": " << loads;
        EXPECT_LT(peak, 200) << seed << ": " << loads;
    }
}

}  // namespace
}  // namespace zolt::tncsim
