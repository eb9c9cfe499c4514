// A station with the simulated direction finder on its sensor port: the bearing it stores
// and the line it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/main_loop.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/plot.h"
#include "map/projection.h"
#include "sim/sim_df.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

class SimDfStation : public MapFixture {
  protected:
    // Everything is set before the port is opened at the end. A failed ASSERT_TRUE here leaves
    // only start(), not the test that called it.
    void start(const std::string& options, float dfOn) {
        simdf::Options o;
        std::string why;
        ASSERT_TRUE(simdf::parseOptions(options, o, why)) << why;
        t.io().setCom(2, std::make_unique<simdf::SimDfSerial>(t.clock(), o));
        s.cfg.tncPresent = false;
        s.sw.xmitEnabled = false;
        s.cfg.dfOn = dfOn;
        s.cfg.auxPort = "COM2:";
        s.cfg.refreshPeriod = 10;
        refreshStamps(s);
        // In this fixed-column line the symbol is column 44, and "Home" starts at 52. Until a
        // bearing is stored, columns 53-55 read "ome", not a number.
        s.tab.PositList[0] =
            padTo("N0ABC     201200 @201200/3858.80N/07628.80W-000/000Home near the creek", 80);
        s.auxPort().open(dfOn == 99 ? 300 : 2400);
    }
    // The main loop for `seconds` of the station clock.
    void run(double seconds) {
        // The loop watches the station clock, so it ends only as that clock moves; a pass that
        // returns false is followed by 0.05 seconds of idling.
        double end = s.now() + seconds;
        while (s.now() < end)
            if (!mainLoopPass(s)) s.io.idle(0.05);
    }
    double storedBearing() { return valueOf(cols(s.tab.PositList[0], 53, 55)); }
};

TEST_F(SimDfStation, DopplerSystemsBearingWithinADegree) {
    start("bearing=225", 99);
    run(25);
    const std::string& own = s.tab.PositList[0];
    EXPECT_EQ(cols(own, 44, 44), "\\");
    EXPECT_NEAR(storedBearing(), 225, 1);
    EXPECT_EQ(cols(own, 57, 59), "808") << "twenty agreeing bearings in ten seconds";
    EXPECT_EQ(rtrim(colsFrom(own, 60)), "/DSInc DF");
}

TEST_F(SimDfStation, VorkaBearingThroughNoise) {
    start("bearing=225,noise=6,design=vorka", -1);
    run(25);
    EXPECT_NEAR(storedBearing(), 225, 3);
    EXPECT_EQ(rtrim(colsFrom(s.tab.PositList[0], 60)), "/VORKA DF");
}

TEST_F(SimDfStation, TheBearingLineIsDrawnOnTheMap) {
    writeMapSet();
    start("bearing=135", 99);
    run(15);
    ASSERT_NEAR(storedBearing(), 135, 1);
    view(38.98, 76.48, 16);
    updateProjection(s);
    s.gfx().cls();
    plotStation(s, s.tab.PositList[0], false, false, false);
    // South-east of the station, yellow and solid (quality 8).
    PositFields f = decodePosit(s.tab.PositList[0]);
    double x = lonToX(s, f.lon), y = latToY(s, f.lat);
    // A bearing runs clockwise from north, the angle here counter-clockwise from east: 135 gives
    // -45 degrees, so x grows and, with y counted downwards, the point falls below the station.
    double a = (90 - storedBearing()) * M_PI / 180;
    int lit = 0;
    for (int r = 20; r < 120; ++r) {
        int px = static_cast<int>(std::lround(x + r * std::cos(a) * s.map.xFactor / s.map.cosLat));
        int py = static_cast<int>(std::lround(y - r * std::sin(a)));
        bool yellow = false;
        // One pixel of slack on each side absorbs the rounding of both the drawn line and this
        // sample.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) yellow |= s.gfx().point(px + dx, py + dy) == 14;
        lit += yellow;
    }
    // The loop takes 100 samples, so at most four may miss; a dashed line would fail.
    EXPECT_GT(lit, 95);
}

}  // namespace
}  // namespace zolt::testing
