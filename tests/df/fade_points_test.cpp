// Fade points at the cursor and the bisectors between points of one pass.
#include "df/fade_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "map/map_fixture.h"
#include "map/projection.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

class FadePoints : public MapFixture {
  protected:
    void SetUp() override {
        refreshStamps(s);
        own("N0ABC");
        view(40, 75, 16);
        updateProjection(s);
    }
    void own(const std::string& call) {
        s.tab.PositList[0] =
            padTo(padTo(call, 10) + "201200 @201200/4000.00N/07500.00W-000/000Home", 80);
    }
    std::string mark(const char* newPass) {
        t.type(newPass);
        t.key("ENTER");
        markFadePoint(s);
        return s.tnc.pendingPositLine;
    }
    std::pair<int, int> where(double lat, double lon) {
        return {static_cast<int>(std::lround(lonToX(s, lon))),
                static_cast<int>(std::lround(latToY(s, lat)))};
    }
};

TEST_F(FadePoints, NamesFollowTheCallAndThePasses) {
    s.op.cursorLat = 40.25f;
    s.op.cursorLon = 75.5f;
    std::string line = mark("");
    EXPECT_EQ(line, padTo("(ABC)A1   " + s.op.rxStamp + "+" + s.op.ownStamp.substr(1) +
                              "4015.00N/07530.00Wo" + "Fade point",
                          80));
    EXPECT_EQ(left(mark("y"), 10), "(ABC)B1   ");
    EXPECT_EQ(left(mark("n"), 10), "(ABC)B2   ");
    for (int i = 3; i <= 9; ++i) mark("");
    EXPECT_EQ(left(mark(""), 10), "(ABC)B0   ") << "the tenth point of a pass";

    own("KD9XYZ-9");  // the SSID is not part of the tag
    EXPECT_EQ(left(mark(""), 10), "(XYZ)B1   ");
    own("N0QQ");
    EXPECT_EQ(left(mark(""), 10), "(0QQ)B2   ");

    s.df.fadePass = 25;
    EXPECT_EQ(left(mark("Y"), 7), "(0QQ)[1");  // the 27th letter after A
    EXPECT_EQ(left(mark("Y"), 7), "(0QQ)B1") << "after 26 passes the letters start again at B";
}

TEST_F(FadePoints, F5AddsThePointAsAnUplinkedObject) {
    s.op.cursorLat = 40.1f;
    s.op.cursorLon = 75.1f;
    t.key("F5");
    t.key("ENTER");
    keyboardStep(s);
    ASSERT_EQ(s.tab.positCount, 1);
    const std::string& p = s.tab.PositList[1];
    EXPECT_EQ(left(p, 10), "(ABC)A1   ");
    EXPECT_EQ(cols(p, 18, 18), "+");
    EXPECT_EQ(cols(p, 26, 44), "4006.00N/07506.00Wo");
}

TEST_F(FadePoints, BisectorsOnlyWithinAPass) {
    // B1 and B2 lie west and east of the centre on one latitude; C1 north of B2.
    const struct {
        const char* name;
        double lat, lon;
    } points[] = {{"(ABC)B1", 40, 75.1}, {"(ABC)B2", 40, 74.9}, {"(ABC)C1", 40.1, 74.9}};
    for (const auto& p : points) {
        PositSpec entry;
        entry.call = p.name;
        entry.type = '+';
        entry.lat = p.lat;
        entry.lon = p.lon;
        entry.symbol = 'o';
        addPosit(positLine(entry));
    }
    s.gfx().cls();
    plotFadePoints(s);
    auto& g = s.gfx();
    for (const auto& p : points) {
        auto [x, y] = where(p.lat, p.lon);
        // On the side away from the line between B1 and B2.
        int side = p.lon > 75 ? -8 : 8;
        EXPECT_EQ(g.point(x + side, y), 15) << p.name << ": circled";
    }
    auto [x1, y1] = where(40, 75.1);
    auto [x2, y2] = where(40, 74.9);
    int mx = (x1 + x2) / 2;
    EXPECT_EQ(g.point(mx, y1), 9) << "the line between B1 and B2";
    EXPECT_EQ(g.point(mx + 4, y1), 10) << "its midpoint";
    // The bisector runs north-south through the midpoint, dashed.
    int dashes = 0;
    for (int dy = 10; dy < 100; ++dy) dashes += g.point(mx, y1 - dy) == 15;
    EXPECT_GT(dashes, 30);
    EXPECT_LT(dashes, 70);
    // Nothing joins B2 and C1.
    auto [x3, y3] = where(40.1, 74.9);
    EXPECT_EQ(g.point(x2, (y2 + y3) / 2), 0);
}

}  // namespace
}  // namespace zolt::testing
