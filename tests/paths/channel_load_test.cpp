// The channel load meter: measurements by hand, and a replayed capture of known density.
#include "paths/channel_load.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "sim/sim_device.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

std::string row25From53(TestStation& t) {
    return rtrim(t.row(25).substr(52));
}

TEST(ChannelLoad, Measurements) {
    const struct {
        int packets;
        double seconds;
        const char* shown;  // "" when nothing is shown
        int colour;
        bool linkDown = false;
    } cases[] = {
        {12, 20, " Channel Load is at 120 %", 12},
        {2, 20, "", 0},
        {8, 20, " Channel Load is at 80 %", 14},
        {5, 20, " Channel Load is at 50 %", 10},
        {3, 20, "", 0},         // 30 % exactly: not shown
        {40, 600, "", 0},       // a gap of ten minutes says nothing
        {40, -86000, "", 0},    // across midnight the load is negative
        {12, 20, "", 0, true},  // the TNC link is down: row 25 is about the link
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packets);
        TestStation t;
        Station& s = t.st();
        s.tm.channelLoadTime = s.now() - c.seconds;
        s.tnc.loadPackets = c.packets;
        s.tnc.linkDown = c.linkDown;
        measureChannelLoad(s);
        EXPECT_EQ(row25From53(t), c.shown);
        int h = s.gfx().cellHeight();
        EXPECT_EQ(s.gfx().point(416, 24 * h), c.colour) << "the frame";
        EXPECT_EQ(s.tnc.loadPackets, 0) << "counting restarts";
        EXPECT_EQ(s.tm.channelLoadTime, s.now());
    }
}

// A capture with one packet every `spacing` seconds for ten minutes, played through the
// simulated TNC into a running station: the meter shows 200 / spacing percent.
class ReplayedLoad : public ::testing::Test {
  protected:
    void play(double spacing, double seconds) {
        std::string path = t.folder().string() + "/load.cap";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        for (double at = 0; at < 600; at += spacing) {
            int sec = static_cast<int>(at);
            std::fprintf(f, "%02d:%02d:%02d N%dTST>ZOLT:!3858.00N/07629.00W-Test Hill %d\r\n",
                         12 + sec / 3600, sec / 60 % 60, sec % 60, sec % 10, sec);
        }
        std::fclose(f);
        std::string why;
        auto port = tncsim::makeSimSerial(t.clock(), "replay=" + path + ",nodigi", why);
        ASSERT_TRUE(port) << why;
        t.io().setCom(1, std::move(port));
        s.cfg.quiet = true;
        s.sw.xmitEnabled = false;
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-Home", 80);
        openPorts(s);
        flushTnc(s);  // as the start-up does: the TNC's answers to its initialisation go
        double end = s.now() + seconds;
        while (s.now() < end) {
            if (!mainLoopPass(s)) s.io.idle(0.05);
            std::string shown = row25From53(t);
            if (!shown.empty()) seen.push_back(shown);
        }
    }
    TestStation t;
    Station& s = t.st();
    std::vector<std::string> seen;
};

TEST_F(ReplayedLoad, OnePacketEveryTwoSecondsIsAHundredPercent) {
    play(2, 120);
    ASSERT_FALSE(seen.empty());
    for (const auto& shown : seen) {
        ASSERT_EQ(shown.substr(0, 20), " Channel Load is at ") << shown;
        double load = valueOf(shown.substr(20));
        // Give or take a packet in a window of about 20 s.
        EXPECT_GE(load, 90) << shown;
        EXPECT_LE(load, 110) << shown;
    }
}

TEST_F(ReplayedLoad, AQuietChannelShowsNothing) {
    play(10, 120);
    EXPECT_TRUE(seen.empty()) << seen.front();
}

}  // namespace
}  // namespace zolt::testing
