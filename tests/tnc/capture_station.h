#pragma once
// A monitor capture played through the simulated TNC into a running station whose own call is
// N0ME, so that a test can look at the lists afterwards.
#include <stdexcept>
#include <string>

#include "app/main_loop.h"
#include "forms/text.h"
#include "sim/sim_device.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {

// N0ME at its home on the simulated TNC with `options`, its port open and flushed as the
// start-up leaves it before the main loop.
inline tncsim::SimSerial* openOnSim(TestStation& ts, const std::string& options) {
    Station& s = ts.st();
    std::string why;
    auto port = tncsim::makeSimSerial(ts.clock(), options, why);
    if (!port) throw std::runtime_error(why);
    tncsim::SimSerial* sim = port.get();
    ts.io().setCom(1, std::move(port));
    s.cfg.tncPort = "COM1:";
    s.cfg.tncPresent = true;
    s.cfg.quiet = true;
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    openPorts(s);
    flushTnc(s);
    return sim;
}

struct CaptureStation {
    TestStation ts;
    Station& s = ts.st();
    tncsim::SimSerial* sim = nullptr;

    explicit CaptureStation(const std::string& capture) {
        // Nothing of its own goes out unless a test sends it.
        s.sw.xmitEnabled = false;
        sim = openOnSim(ts, "replay=" + capture + ",nodigi");
    }

    // Main loop passes until the capture is played and everything printed is decoded.
    void run(double limit) {
        double end = s.now() + limit;
        while (s.now() < end) {
            if (!mainLoopPass(s)) s.io.idle(0.05);
            if (s.now() > 12 * 3600 + 200 && s.tncPort().waiting() == 0) break;
        }
    }

    int latestIndex(const std::string& key) const {
        for (int i = 1; i <= s.tab.latestCount; ++i)
            if (left(s.tab.LatestList[i], 10) == key) return i;
        return -1;
    }
    std::string posit(const std::string& key) const {
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == key) return rtrim(s.tab.PositList[i]);
        return "";
    }
};

}  // namespace zolt::testing
