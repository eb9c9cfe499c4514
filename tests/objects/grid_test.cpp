#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/keyboard.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/projection.h"
#include "objects/grid_cap.h"
#include "objects/grid_decode.h"
#include "objects/grid_locator.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

namespace zolt {
namespace {

class Grid : public ::testing::Test {
  protected:
    // A grid-square report as its information field, from `sender`.
    GridReport decode(const std::string& field, const std::string& sender = "W3XYZ") {
        std::string line = field;
        return decodeGridReport(s, line, 0, padTo(sender, 10));
    }
    testing::TestStation t;
    Station& s = t.st();
};

TEST_F(Grid, ShortAndLongReportsAreSpreadBySender) {
    GridReport r = decode("[FM18]Net control");
    EXPECT_FLOAT_EQ(r.lat, 38 + 28.f / 96);
    EXPECT_FLOAT_EQ(r.lon, 78 - 0.5f - 81.f / 32);  // 74.96875
    EXPECT_EQ(r.position, "3817.  N/07458.  W");
    EXPECT_EQ(r.symbolText, "qNET CONTROL");
    EXPECT_EQ(r.marker, 128);

    GridReport other = decode("[FM18]", "KB1ABC");
    EXPECT_NE(other.position, r.position);

    r = decode("[fm18lv]");
    EXPECT_NEAR(r.lat, 38.8967, 1e-4);
    EXPECT_NEAR(r.lon, 77.0075, 1e-4);
    EXPECT_EQ(r.position, "3853.8 N/07700.4 W");
    EXPECT_EQ(r.symbolText, "?");
    EXPECT_EQ(r.marker, 8);
}

TEST_F(Grid, LocatorsThatNameNoSquareGiveNoPosition) {
    // Square digits that are not digits, field letters past R (or before A), sub-square
    // letters past X.
    for (const char* field :
         {"[FMX8]", "[FM1X]", "[SM18]", "[FS18]", "[@M98]", "[ZZ99]", "[FM18YA]", "[FM18A!]"}) {
        GridReport r = decode(field);
        EXPECT_EQ(r.position, "") << field;
        EXPECT_EQ(r.symbolText, "c") << field;
    }
}

struct Square {
    float lat, lon;  // degrees north and WEST
    const char* locator;
};

// Positions and their squares, including both poles, both sides of the date line and the
// equator.
const Square kSquares[] = {
    {38.875f, 76.5f, "FM18sv"},
    {38, 76, "FM28aa"},
    {0, 0, "JJ00aa"},
    {-0.5f, 0, "JI09am"},
    {90, 0, "JR09ax"},
    {-90, 45, "GA70ma"},
    {10, 180, "AK00aa"},
    {10, -180, "AK00aa"},
    {10, -179.99f, "RK90xa"},
    {-33.87f, -151.21f, "QF56od"},
    {51.4779f, 0.0015f, "IO91xl"},
    {64.1f, 21.9f, "HP94bc"},
};

TEST_F(Grid, PositionsAndSquaresAgreeBothWays) {
    for (const auto& sq : kSquares) {
        SCOPED_TRACE(sq.locator);
        EXPECT_EQ(gridLocator(sq.lat, sq.lon), sq.locator);
        // Back again: the long report lands in the sub-square, the short one in the square
        // (for a sender whose spread stays inside it).
        std::string loc = upper(sq.locator);
        GridReport r = decode("[" + loc + "]", "N0A");
        ASSERT_NE(r.position, "");
        EXPECT_EQ(gridLocator(r.lat, r.lon), sq.locator);
        r = decode("[" + loc.substr(0, 4) + "]", "N0A");
        ASSERT_NE(r.position, "");
        EXPECT_EQ(gridLocator(r.lat, r.lon).substr(0, 4), std::string(sq.locator).substr(0, 4));
    }
}

TEST_F(Grid, ReportHeardIsStoredWithItsSquare) {
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    processLine(s, "W3XYZ>ZOLT,RELAY*:[FM18]Net control");
    processLine(s, "KB1ABC>ZOLT:[FMX8]broken square");
    ASSERT_EQ(s.tab.positCount, 1);
    EXPECT_EQ(rtrim(s.tab.PositList[1]), "W3XYZ     201200 [FM18]NE3817.  N/07458.  WqNET CONTROL");
    // The square's text is the station's beacon text too; the broken one is only text.
    EXPECT_EQ(rtrim(s.tab.LatestList[1]), "W3XYZ     201200 NET CONTROL");
    EXPECT_EQ(rtrim(s.tab.LatestList[2]), "KB1ABC    201200 [FMX8]broken square");
}

// A map view of range `range` around the cursor at 38.875 N, 76.5 W.
void mapAt(Station& s, float range) {
    s.op.currentScreen = "MAP";
    s.op.centerLat = s.op.cursorLat = 38.875f;
    s.op.centerLon = s.op.cursorLon = 76.5f;
    s.op.viewRange = range;
    updateProjection(s);
}

TEST_F(Grid, CursorSquareAndItsGridLines) {
    mapAt(s, 64);
    EXPECT_EQ(cursorLocator(s), "FM18sv");
    EXPECT_EQ(rtrim(t.row(4)), " Grid-SQ FM18sv");
    auto& g = s.gfx();
    // Square edges: 76 and 78 west, 38 and 39 north.
    int x76 = static_cast<int>(std::lround(lonToX(s, 76)));
    int y39 = static_cast<int>(std::lround(latToY(s, 39)));
    EXPECT_EQ(g.point(x76, 100), 1);
    EXPECT_EQ(g.point(500, y39), 1);
    EXPECT_NE(g.point(static_cast<int>(std::lround(lonToX(s, 77))), 100), 1);

    // From 600 miles up the fields: every 20 degrees of longitude, 10 of latitude.
    g.cls();
    mapAt(s, 1024);
    cursorLocator(s);
    EXPECT_EQ(g.point(static_cast<int>(std::lround(lonToX(s, 80))), 100), 1);
    EXPECT_EQ(g.point(500, static_cast<int>(std::lround(latToY(s, 40)))), 1);
    EXPECT_NE(g.point(static_cast<int>(std::lround(lonToX(s, 78))), 100), 1);
}

TEST_F(Grid, AltGSwitchesTheOwnReportsToTheSquare) {
    refreshStamps(s);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/Portable today", 120);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/3852.50N/07630.00W-000/000Home", 80);
    t.key("ALT-G");
    keyboardStep(s);
    EXPECT_TRUE(s.op.gridMode);
    EXPECT_FALSE(s.cfg.bcnsMode);
    EXPECT_EQ(rtrim(s.tab.LatestList[0]), "N0ME      201200 @FM18sv]Portable today");
    EXPECT_EQ(rtrim(s.tab.PositList[0]),
              "N0ME      201200 @FM18sv]3852.50N/07630.00W-Portable today");
    EXPECT_EQ(s.op.currentScreen, "POSITS");
    EXPECT_NE(t.row(2).find("POSIT VIA GRIDSQUARE"), std::string::npos);

    t.key("ALT-G");
    keyboardStep(s);
    EXPECT_FALSE(s.op.gridMode);
    EXPECT_TRUE(s.cfg.bcnsMode);
    EXPECT_EQ(rtrim(s.tab.LatestList[0]), "N0ME      201200 @201200/Portable today");
    EXPECT_EQ(cols(s.tab.PositList[0], 18, 25), "@201200/");
}

// A small chart table: a chart of 8 x 4 cells around the cursor, and one far away.
const char* kCapGrid =
    "ALBTST 39.00 77.00 08 04\r\n"
    "FARAWY 30.00 100.0 04 04\r\n";

TEST_F(Grid, CapGridChartsAndTheirCells) {
    t.writeFile("CAPGRID.dat", kCapGrid);
    auto& g = s.gfx();
    mapAt(s, 128);
    drawCapGrid(s);
    EXPECT_EQ(rtrim(s.map.capGrid[0]), "ALBTST 39.00 77.00 08 04");
    // The chart outline, and its name at its north-west corner above 64 miles.
    int west = static_cast<int>(std::lround(lonToX(s, 77)));
    int north = static_cast<int>(std::lround(latToY(s, 39)));
    EXPECT_EQ(g.point(west, north + 20), 14);
    EXPECT_NE(t.screen().find("ALBTST"), std::string::npos);

    // Read once: the table stays when the file is gone.
    t.writeFile("CAPGRID.dat", "");
    g.cls();
    mapAt(s, 32);
    drawCapGrid(s);
    EXPECT_EQ(t.row(1).find("NotFound"), std::string::npos);
    EXPECT_EQ(t.screen().find("ALBTST"), std::string::npos);
    // The cursor's chart has its cells numbered at their south-east corners: the third of
    // the first row ends at 38.75 N, 76.25 W.
    double x = lonToX(s, 77 - 3 * 0.25), y = latToY(s, 39 - 0.25);
    int row = static_cast<int>(roundEven(y / 14)), col = static_cast<int>(roundEven(x / 8 - 3));
    EXPECT_EQ(t.row(row).substr(col - 1, 3), "  3");
    // Quarter lines are solid; at 32 miles the eighths between them are not drawn.
    int q = static_cast<int>(std::lround(lonToX(s, 76.75)));
    int e = static_cast<int>(std::lround(lonToX(s, 76.625)));
    EXPECT_EQ(g.point(q, 60), 14);
    EXPECT_NE(g.point(e, 60), 14);

    g.cls();
    mapAt(s, 16);
    drawCapGrid(s);
    e = static_cast<int>(std::lround(lonToX(s, 76.625)));
    int dotted = 0;
    for (int yy = 40; yy < 80; ++yy) dotted += g.point(e, yy) == 14;
    EXPECT_EQ(dotted, 10);  // every fourth pixel
}

TEST_F(Grid, ShippedCapGridNumbersTheWashingtonChart) {
    std::string shipped;
    ASSERT_EQ(platform::Files(ZOLT_SOURCE_DIR "/data").readText("CAPGRID.dat", shipped), 0);
    t.writeFile("CAPGRID.dat", shipped);
    mapAt(s, 64);
    drawCapGrid(s);
    ASSERT_EQ(left(s.map.capGrid[0], 3), "ALB");
    int charts = 0;
    for (const auto& record : s.map.capGrid) {
        if (trim(record).empty()) continue;
        ++charts;
        EXPECT_EQ(record.size(), 24u);
        EXPECT_GT(valueOf(cols(record, 20, 21)), 0) << record;
        EXPECT_GT(valueOf(cols(record, 23, 24)), 0) << record;
    }
    EXPECT_EQ(charts, 21);
    // 38.875 N is in the fifth row of cells from 40 N; 76.5 W in the tenth column from 79 W.
    double x = lonToX(s, 76.5), y = latToY(s, 38.75);
    int row = static_cast<int>(roundEven(y / 14)), col = static_cast<int>(roundEven(x / 8 - 3));
    EXPECT_EQ(t.row(row).substr(col - 1, 3), "122");  // 4 x 28 + 10
}

TEST_F(Grid, MissingCapGridFileIsNamed) {
    s.io.files().remove("CAPGRID.dat");
    mapAt(s, 128);
    drawCapGrid(s);
    EXPECT_EQ(t.row(1).substr(59, 20), "CAPGRID.dat-NotFound");
}

}  // namespace
}  // namespace zolt
