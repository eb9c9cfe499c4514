/*
 * Checks the simulated DX cluster at three levels: the layout of a single spot line, the traffic a
 * monitoring TNC hears during 200 simulated seconds, and the option that selects the scenario. The
 * layout tests call the static functions directly, while the traffic test needs a clock, a channel
 * with the scenario as its source, and a TNC that is read as time passes.
 */
#include "sim/dx_cluster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "sim/sim_device.h"

namespace zolt::tncsim {
namespace {

TEST(DxClusterScenario, SpotLinesHaveTheClusterColumns) {
    // The frequency is aligned to the right, so the point stays at 22, counted from 0. 14025.0
    // therefore leaves a blank at 16, while 144200.0 fills it.
    std::string l = DxClusterScenario::spotLine({"KD9XYZ", "14025.0", "JA1XXA", "CW 599"}, 18, 5);
    ASSERT_EQ(l.size(), 75u);
    EXPECT_EQ(l.substr(0, 13), "DX de KD9XYZ:");
    EXPECT_EQ(l.substr(16, 3), " 14");  // columns 17-19: the MHz figure
    EXPECT_EQ(l.substr(22, 1), ".");
    EXPECT_EQ(l.substr(26, 6), "JA1XXA");
    EXPECT_EQ(l.substr(39, 6), "CW 599");
    EXPECT_EQ(l.substr(70, 5), "1805Z");
    std::string vhf = DxClusterScenario::spotLine({"N0ABC", "144200.0", "W1XXE", "x"}, 0, 0);
    EXPECT_EQ(vhf.substr(16, 3), "144");
    // No spot in the list may be long enough to push the columns after it out of place.
    for (const auto& s : DxClusterScenario::spots()) {
        std::string line = DxClusterScenario::spotLine(s, 12, 0);
        EXPECT_EQ(line.size(), 75u) << s.call;
        EXPECT_EQ(line.substr(26, s.call.size()), s.call);
    }
}

TEST(DxClusterScenario, EveryLineGoesToEachUserAsAClusterSendsThem) {
    platform::ManualClock clock{1'800'000'000};
    Channel ch{&clock};
    ch.addSource(std::make_unique<DxClusterScenario>());
    Tnc station{ch, "N0ME"};
    // The station only listens: the lines below are addressed to N0ABC and KD9XYZ and reach it
    // through the monitor.
    station.write("\x03MON ON\rMRPT ON\rconv\r");
    station.read();
    std::string heard;
    // 400 steps of half a second are 200 s; each polls first, so that lines now due are in the
    // output when it is read.
    for (int i = 0; i < 400; ++i) {
        ch.poll();
        heard += station.read();
        clock.advance(0.5);
    }
    // The welcome: mail listing, a user looked up, talk.
    EXPECT_NE(heard.find("N0DXC-1>N0ABC:4711    1520      ALL       KD9XYZ 12-20 1830Z"),
              std::string::npos);
    EXPECT_NE(heard.find("N0DXC-1>N0ABC:User  callsign:KD9XYZ"), std::string::npos);
    EXPECT_NE(heard.find("N0DXC-1>N0ABC:Location:      41 53 N 087 38 W"), std::string::npos);
    EXPECT_NE(heard.find("N0DXC-1>N0ABC:N0ABC de KD9XYZ: see you on 20 meters"), std::string::npos);
    // The first spot, once to each user, in this order.
    size_t a = heard.find("N0DXC-1>N0ABC:DX de KD9XYZ:    14025.0  JA1XXA");
    size_t b = heard.find("N0DXC-1>KD9XYZ:DX de KD9XYZ:    14025.0  JA1XXA");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    // More spots and the news follow in 200 s.
    EXPECT_NE(heard.find("VK2XXB"), std::string::npos);
    EXPECT_NE(heard.find(":To All de N0ABC: Ten meters open"), std::string::npos);
}

TEST(DxClusterScenario, TheSimDeviceOffersIt) {
    SimOptions opt;
    std::string why;
    EXPECT_TRUE(parseSimOptions("scenario=dxcluster,call=N0ME", opt, why)) << why;
    EXPECT_EQ(opt.scenario, "dxcluster");
    EXPECT_FALSE(parseSimOptions("scenario=contest", opt, why));
    // The refused name was "contest", so "dxcluster" can only be there because the reason lists
    // the valid scenarios.
    EXPECT_NE(why.find("dxcluster"), std::string::npos);
}

}  // namespace
}  // namespace zolt::tncsim
