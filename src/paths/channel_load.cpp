#include "paths/channel_load.h"

#include <string>

#include "forms/number_form.h"
#include "station/station.h"

namespace zolt {

namespace {
// Longer gaps say nothing about the channel now.
constexpr double kMaxWindow = 600;
}  // namespace

void measureChannelLoad(Station& s) {
    double now = s.now();
    double t = now - s.tm.channelLoadTime;
    // While the TNC link is down the count says nothing of the channel, and row 25 tells of
    // the link instead.
    if (t < kMaxWindow && t != 0 && !s.tnc.linkDown) {
        // Percent of one packet every two seconds.
        double load = basicInt(200.0 * s.tnc.loadPackets / t);
        int colour = load > 90 ? 12 : load > 60 ? 14 : 10;
        if (load > 30) {
            auto& g = s.gfx();
            g.printAt(25, 53, " Channel Load is at" + numText(load) + "% ");
            g.box(416, 24 * g.cellHeight(), 639, 25 * g.cellHeight() - 1, colour);
        }
    }
    s.tm.channelLoadTime = now;
    s.tnc.loadPackets = 0;
}

}  // namespace zolt
