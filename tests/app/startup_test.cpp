/*
 * Checks how chooseGraphicsMode settles on a screen mode when the display refuses some. The
 * refusals must be set before the call, and each case takes a fresh station so that none carries
 * over. Refusing Ega leads to Cga16, and refusing both leads to the two-colour Cga2.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

using platform::ScreenMode;

TEST(GraphicsProbe, FallsBackToCgaWithItsAspectAndRowHeight) {
    struct Case {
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
        // The aspect is 200 / 350 rounded to six digits. EXPECT_DOUBLE_EQ allows almost no
        // difference, so the unrounded quotient would fail here.
        EXPECT_DOUBLE_EQ(op.aspectX, c.aspect);
        EXPECT_DOUBLE_EQ(op.aspectY, c.aspect);
        EXPECT_EQ(op.cgaTwoColour, c.twoColour);
    }
}

}  // namespace
}  // namespace zolt
