/*
 * Checks two steps of starting the station: choosing a screen mode when the display refuses some,
 * and starting the gate named in the configuration. The display's refusals, a gate already
 * attached or a pass-code file are put in place first, then the start-up function runs once and
 * the station's state is read back. Every case builds its own TestStation, so nothing set up for
 * one case reaches the next.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/serial.h"
#include "station/station.h"
#include "tnc/gate_link.h"
#include "support/test_station.h"

namespace zolt {
namespace {

using platform::ScreenMode;

TEST(GraphicsProbe, FallsBackToCgaWithItsAspectAndRowHeight) {
    struct Case {
        // The two CGA rows share one ScreenType and one height, so only the mode and twoColour
        // tell them apart. The centre is half the height, and both cell heights give 25 rows: 350
        // / 14 and 200 / 8.
        bool refuseEga, refuseCga16;
        ScreenMode mode;
        ScreenType type;
        int height, cell, centre;
        double aspect;
        bool twoColour;
    } cases[] = {
        {false, false, ScreenMode::Ega, ScreenType::Ega, 350, 14, 175, 1, false},
        {true, false, ScreenMode::Cga16, ScreenType::Cga, 200, 8, 100, 0.571429, false},
        {true, true, ScreenMode::Cga2, ScreenType::Cga, 200, 8, 100, 0.571429, true},
    };
    for (const auto& c : cases) {
        testing::TestStation t;
        auto& g = t.io().gfx();
        if (c.refuseEga) g.refuseMode(ScreenMode::Ega);
        if (c.refuseCga16) g.refuseMode(ScreenMode::Cga16);
        chooseGraphicsMode(t.st());
        const auto& op = t.st().op;
        EXPECT_EQ(g.mode(), c.mode);
        EXPECT_EQ(op.screenType, c.type);
        EXPECT_EQ(g.height(), c.height);
        EXPECT_EQ(g.cellHeight(), c.cell);
        EXPECT_EQ(op.centreRow, c.centre);
        // The aspect is 200 / 350 rounded to six places. EXPECT_DOUBLE_EQ allows only a few units
        // in the last place, so a value computed as the full fraction would fail here.
        EXPECT_DOUBLE_EQ(op.aspectX, c.aspect);
        EXPECT_DOUBLE_EQ(op.aspectY, c.aspect);
        EXPECT_EQ(op.cgaTwoColour, c.twoColour);
    }
}

// The configuration's gate starts unless the command line gave one, which the configuration
// then holds (without its pass code) until SETUP saves it or the run ends.
TEST(ConfiguredGate, StartsFromTheConfigurationOrGivesWayToTheCommandLine) {
    {
        testing::TestStation t;
        t.st().cfg.gateLink = "net:cfg.invalid:14580";
        startConfiguredGate(t.st());
        ASSERT_TRUE(t.st().gate);
        EXPECT_EQ(t.st().gate->saved, "net:cfg.invalid:14580");
        EXPECT_EQ(t.st().op.gateNotice, "");
    }
    {
        testing::TestStation t;
        t.st().cfg.gateLink = "net:cfg.invalid:14580";
        GateSettings limits;
        std::string why;
        auto port = makeGatePort("net:cmd.invalid,pass=13579", limits, why);
        ASSERT_TRUE(port) << why;
        attachGate(t.st(), std::move(port), limits);
        t.st().gate->saved = withoutPass("net:cmd.invalid,pass=13579");
        // The port was moved into the station, so its address has to be taken from there. The same
        // address afterwards shows that the attached gate was kept and not replaced.
        platform::SerialPort* given = t.st().gate->port.get();
        startConfiguredGate(t.st());
        EXPECT_EQ(t.st().gate->port.get(), given);
        EXPECT_EQ(t.st().cfg.gateLink, "net:cmd.invalid");
    }
    {
        testing::TestStation t;
        t.st().cfg.gateLink = "net:cfg.invalid:14580";
        t.writeFile("GATE.PAS", "24680\n");
        // Group read alone, with no access for others, is already enough for the gate to be
        // refused.
        std::filesystem::permissions(t.folder() / "GATE.PAS", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read);
        startConfiguredGate(t.st());
        EXPECT_FALSE(t.st().gate);
        // rfind with position 0 matches only at the start, so the notice may go on after this
        // text.
        EXPECT_EQ(t.st().op.gateNotice.rfind("Gate not started: GATE.PAS may be read by others", 0), 0u)
            << t.st().op.gateNotice;
        EXPECT_EQ(t.st().op.gateNotice.find("24680"), std::string::npos);
    }
}

}  // namespace
}  // namespace zolt
