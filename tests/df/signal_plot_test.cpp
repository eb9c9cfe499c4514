// Signal-strength reports as filled circles, and the dash pattern of bearing lines.
#include "df/signal_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/keyboard.h"
#include "map/map_fixture.h"
#include "map/phg.h"
#include "map/projection.h"

namespace zolt::testing {
namespace {

// The expected styles set two low bits for each step of the group's last digit: 905 gives ten
// bits, 1023, and 907 gives fourteen, 0x3FFF. At 8 all sixteen bits are set, so 9 adds nothing. A
// last digit of 0 and an empty group both give 0.
TEST(BearingLineStyle, QualityMakesTheLineMoreSolid) {
    const struct {
        const char* group;
        uint16_t style;
    } cases[] = {{"901", 0x0003}, {"905", 1023}, {"907", 0x3FFF}, {"908", 0xFFFF},
                 {"919", 0xFFFF}, {"900", 0},    {"000", 0},      {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(bearingLineStyle(c.group), c.style) << c.group;
}

class SignalPlot : public MapFixture {
  protected:
    void SetUp() override {
        view(40, 75, 16);
        // The projection has to follow the view before a test draws or samples, because colourAt
        // turns degrees into pixels through it.
        updateProjection(s);
        s.map.showCalls = false;
        s.sw.fadeOn = false;
    }
    // A DF station reporting strength `digit` at (lat, lon).
    void report(const char* call, char digit, double lat, double lon) {
        PositSpec p;
        p.call = call;
        p.symbol = '\\';
        p.lat = lat;
        p.lon = lon;
        // Course, mark and speed have 4, 1 and 2 characters here, together the seven columns that
        // 000/000 takes in an ordinary report.
        p.course = std::string("DFS") + digit;
        p.motionMark = '1';
        p.speed = "30";
        p.comment = "/000/000/";
        std::string line = positLine(p);
        addPosit(line);
    }
    int colourAt(double lat, double lon) {
        return s.gfx().point(static_cast<int>(std::lround(lonToX(s, lon))),
                             static_cast<int>(std::lround(latToY(s, lat))));
    }
};

TEST_F(SignalPlot, SelectionsAndOrder) {
    report("N1AAA", '5', 40, 75);
    report("N2BBB", '0', 40, 75);       // the same place: drawn last, on top
    report("N3CCC", '9', 40.15, 74.8);  // clear of the others' circles
    const struct {
        int selection;
        int atShared, atN3;
    } cases[] = {
        {kDfsAll, phgFillColour(0), phgFillColour(9)},
        {kDfsHeard, phgFillColour(5), phgFillColour(9)},
        {kDfsNotHeard, phgFillColour(0), 0},
    };
    // Strength 0 counts as not heard. With kDfsHeard the 5 shows at the shared place, and with
    // kDfsNotHeard the 9 of N3CCC is left out, so its pixel stays 0. Clearing the screen first
    // keeps the circles of one selection from passing for those of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        s.gfx().cls();
        plotSignalReports(s, c.selection);
        EXPECT_EQ(colourAt(40, 75), c.atShared);
        EXPECT_EQ(colourAt(40.15, 74.8), c.atN3);
        EXPECT_EQ(s.map.phgMode, 3) << "the stations are drawn over the circles afterwards";
    }
}

TEST_F(SignalPlot, PlotsMenuRedrawsWithTheReports) {
    writeMapSet();
    s.map.showLabels = false;
    report("N1AAA", '7', 40.02, 75.02);
    // All three keys are queued before the single keyboardStep, which has to take the menu choices
    // p and h along with M.
    t.key("M");
    t.key("p");
    t.key("h");
    keyboardStep(s);
    EXPECT_EQ(s.map.dfsMode, kDfsHeard);
    EXPECT_EQ(s.op.currentScreen, "MAP");
    // Filled in the colour of strength 7, around the symbol drawn over it.
    EXPECT_EQ(colourAt(40.02 + 0.03, 75.02), phgFillColour(7));
}

}  // namespace
}  // namespace zolt::testing
