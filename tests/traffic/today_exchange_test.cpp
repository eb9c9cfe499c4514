// A message exchange on the simulated channel with a station that uses today's message form:
// the message is received and acknowledged in its form, and the operator's reply goes out in
// today's form when the setting says so, in the older form otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "forms/text.h"
#include "sim/sim_device.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/capture_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

struct Channel {
    TestStation ts;
    Station& s = ts.st();
    tncsim::SimSerial* sim = nullptr;

    explicit Channel(bool todayForms) {
        s.cfg.todayForms = todayForms;
        sim = openOnSim(ts, "quiet,nodigi");
        // Only the traffic goes out: no beacons or position reports in between.
        s.tm.nextBeaconTime = s.tm.nextPosTime = 1e9;
    }
    void fromOther(const std::string& info) {
        tncsim::Frame f;
        f.source = "Q1AAA";
        f.dest = "XQZ001";
        f.info = info;
        sim->channel().transmit(f);
    }
    void run(double seconds) {
        double end = s.now() + seconds;
        while (s.now() < end)
            if (!mainLoopPass(s)) s.io.idle(0.05);
    }
    // The information fields this station put on the air, in order.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& l : sim->channel().log())
            if (l.frame.source == "N0ME") out.push_back(l.frame.info);
        return out;
    }
    bool sentOne(const std::string& info) const {
        for (const auto& i : sent())
            if (i == info) return true;
        return false;
    }
};

TEST(TodayExchange, ReceivedAcknowledgedInItsFormAndAnsweredInTheChosenForm) {
    for (bool today : {true, false}) {
        SCOPED_TRACE(today ? "today's forms" : "older forms");
        Channel c(today);
        c.fromOther(":N0ME     :are you there?{ab1");
        c.run(5);
        ASSERT_EQ(c.s.traffic.inCount, 1);
        EXPECT_EQ(c.s.traffic.IncomingList[1], "Q1AAA    :are you there?");
        // The answer is in the form the message came in, whatever the setting.
        EXPECT_TRUE(c.sentOne(":Q1AAA    :ackab1"));

        c.ts.key("S");
        c.ts.type("Q1AAA");
        c.ts.key("ENTER");
        c.ts.type("yes, here");
        c.ts.key("ENTER");
        c.run(5);
        ASSERT_EQ(c.s.traffic.outCount, 1);
        EXPECT_TRUE(c.sentOne(today ? ":Q1AAA    :yes, here{1" : "Q1AAA    :yes, here{1"));
        EXPECT_FALSE(c.sentOne(today ? "Q1AAA    :yes, here{1" : ":Q1AAA    :yes, here{1"));

        // Its ack, in today's form, ends the retries.
        c.fromOther(":N0ME     :ack1");
        c.run(5);
        EXPECT_EQ(left(c.s.traffic.OutgoingList[1], 15), "Q1AAA    *ACK* ");
    }
}

}  // namespace
}  // namespace zolt::testing
