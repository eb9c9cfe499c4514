/*
 * Checks the projection, the decoding of station lines and what plotting puts on the screen:
 * symbols, colours, course lines, dead reckoning, area objects, bearings, labels and range
 * circles. Most tests build an 80-column line from a PositSpec, plot it and read single pixels
 * back at the spot the projection gives. The projection is shared state in s: after a change of
 * view or aspect, updateProjection must run before plotting or before where() is asked for a
 * pixel. Longitudes are positive to the west, so moving east lowers them.
 */
#include "map/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "map/map_fixture.h"
#include "map/phg.h"
#include "map/projection.h"

namespace zolt::testing {
namespace {

class PlotTest : public MapFixture {
  protected:
    // Dead reckoning and call labels start switched off, so that a symbol is drawn at its reported
    // position with no text beside it. Tests about those features switch them on again.
    void SetUp() override {
        view(40, 75, 64);
        updateProjection(s);
        s.gfx().cls();
        s.sw.deadReckoning = false;
        s.map.showCalls = false;
    }
    // Rounds to the nearest pixel under the current projection, so a result kept from before a
    // change of view no longer fits.
    std::pair<int, int> where(double lat, double lon) {
        return {static_cast<int>(std::lround(lonToX(s, lon))),
                static_cast<int>(std::lround(latToY(s, lat)))};
    }
    int colourAt(double lat, double lon) {
        auto [x, y] = where(lat, lon);
        return s.gfx().point(x, y);
    }
    // Clears the screen first, so the colour returned comes from this plot alone. It is read at
    // the reported position, which is not where the symbol is when dead reckoning has moved it.
    int plotted(const PositSpec& p, bool marked = false, bool erase = false) {
        s.gfx().cls();
        plotStation(s, positLine(p), marked, erase, false);
        return colourAt(p.lat, p.lon);
    }
};

TEST_F(PlotTest, ProjectionAtTheEquator) {
    view(0, 10, 64);
    updateProjection(s);
    // At range 64 a degree of latitude is 10000 / 64 = 156.25 pixels, and a degree of longitude
    // 1.3714 times that, about 214.3. Longitude 11 lies west of the centre at 10, hence the minus:
    // x is about 105.7.
    EXPECT_NEAR(lonToX(s, 11), 320 - 1.3714286 * 10000 / 64, 1e-3);
    EXPECT_NEAR(latToY(s, 1), 175 - 10000 / 64.0, 1e-3);
    s.op.aspectY = 200.0 / 350;
    s.op.centreRow = 100;
    updateProjection(s);
    // The aspect factor shrinks 156.25 to about 89.3 pixels, so one degree south of row 100 is
    // near row 189.3. The factor must also be part of pixPerDeg.
    EXPECT_NEAR(latToY(s, -1), 100 + 10000 / 64.0 * 200 / 350, 1e-3);
    EXPECT_NEAR(s.op.pixPerDeg, 10000 / 64.0 * 200 / 350, 1e-2);
}

TEST_F(PlotTest, DecodesPositionsAndMotion) {
    PositSpec p;
    p.lat = -33.5;
    p.lon = -151.25;
    p.course = "123";
    p.speed = "045";
    // The mark stands between course and speed. A digit there counts as thousands of the speed, so
    // "1" and "045" give 1045.
    p.motionMark = '1';
    PositFields f = decodePosit(positLine(p));
    EXPECT_NEAR(f.lat, -33.5, 1e-6);
    EXPECT_NEAR(f.lon, -151.25, 1e-6);
    EXPECT_EQ(f.course, 123);
    EXPECT_EQ(f.speed, 1045);
    p.motionMark = ' ';
    // With a blank mark the course is not taken, although its digits are still in the line.
    EXPECT_EQ(decodePosit(positLine(p)).course, 0);
    p.motionMark = '/';
    p.course = "%%%";
    EXPECT_EQ(decodePosit(positLine(p)).course, 0);
    // Short and empty lines read as nothing.
    EXPECT_EQ(decodePosit("N0QQ").lat, 0);
    EXPECT_EQ(decodePosit("").symbol, ' ');
}

TEST_F(PlotTest, ColourByTypeAgeAndKind) {
    // The clock stands at 201200, day 20 at 12:00, so "200900" is three hours old. Symbol N is a
    // single pixel, which lets its exact colour be read at the station's position.
    const struct {
        char type;
        char symbol;
        const char* recved;
        const char* comment;
        bool erase;
        int colour;
    } cases[] = {
        {'@', 'N', "201200", "", false, 15},
        {'!', 'N', "201200", "", false, 15},
        {'*', 'N', "201200", "", false, 13},
        {'/', 'N', "201200", "", false, 7},
        {'_', 'N', "201200", "", false, 6},
        {'#', 'N', "201200", "", false, 12},
        {'@', 'N', "200900", "", false, 8},   // heard 3 hours ago: faded
        {'+', 'N', "200900", "", false, 14},  // own uplinks never fade
        {'@', 'N', "201200", " WIDE", false, 10},
        {'@', 'N', "201200", "", true, 11},   // replotted after an update
        {'-', 'N', "201200", "", false, 12},  // killed: drawn blank, a dot
    };
    for (const auto& c : cases) {
        PositSpec p;
        p.type = c.type;
        p.symbol = c.symbol;
        p.recved = c.recved;
        p.comment = c.comment;
        EXPECT_EQ(plotted(p, false, c.erase), c.colour) << c.type << " " << c.recved;
    }
    PositSpec wx;
    wx.symbol = '_';
    s.gfx().cls();
    plotStation(s, positLine(wx), false, false, false);
    auto [x, y] = where(wx.lat, wx.lon);
    // The weather symbol is a picture, so a pixel beside its centre is tested for colour 9.
    EXPECT_EQ(s.gfx().point(x + 3, y + 2), 9);
    s.sw.fadeOn = false;
    PositSpec old;
    old.recved = "200900";
    // With fading switched off the three-hour-old report keeps the full colour 15 instead of 8.
    EXPECT_EQ(plotted(old), 15);
}

TEST_F(PlotTest, FilterDecidesWhichStationsAppear) {
    PositSpec fresh, old, car;
    old.recved = "200900";
    car.symbol = '>';
    // With showAll off a station needs another reason to appear: a mark, a matching symbol filter,
    // the latest-only filter or the "*" key. These are tried in turn below.
    s.map.showAll = false;
    EXPECT_EQ(plotted(fresh), 0);
    EXPECT_EQ(plotted(fresh, true), 15);  // marked
    s.map.symbolFilter = ">";
    EXPECT_NE(plotted(car), 0);
    s.map.symbolFilter = "L";  // only the latest
    EXPECT_EQ(plotted(fresh), 15);
    EXPECT_EQ(plotted(old), 0);
    s.map.symbolFilter = "";
    s.op.lastKey = "*";
    EXPECT_EQ(plotted(fresh), 15);
    s.map.showAll = true;
    // Latitude 0 and longitude 0 count as no position. The view is centred there so that a station
    // drawn by mistake would be on the screen.
    PositSpec nowhere;
    nowhere.lat = 0;
    nowhere.lon = 0;
    view(0, 0, 64);
    updateProjection(s);
    EXPECT_EQ(plotted(nowhere), 0);
}

TEST_F(PlotTest, CourseLineLengthGrowsWithSpeedAndIsErasedOnReplot) {
    // On the equator the cosine of the latitude is 1, so the line's horizontal length is not
    // stretched.
    view(0, 75, 64);
    updateProjection(s);
    PositSpec p;
    p.lat = 0;
    p.course = "090";
    p.speed = "000";
    plotted(p);
    auto [x, y] = where(0, 75);
    EXPECT_EQ(s.gfx().point(x + 6, y), 15);  // 9 ln 2 = 6.2 pixels to the right
    EXPECT_EQ(s.gfx().point(x + 8, y), 0);

    s.gfx().cls();
    plotStation(s, positLine(p), false, false, false);
    p.course = "180";
    // Replots with erase set and without clearing the screen. The old line can vanish only because
    // its end was remembered for this station.
    plotStation(s, positLine(p), false, true, false);
    EXPECT_EQ(s.gfx().point(x + 5, y), 0);   // the old line is gone
    EXPECT_EQ(s.gfx().point(x, y + 5), 15);  // the new one points down

    s.map.showHeadings = false;
    p.course = "090";
    plotted(p);
    EXPECT_EQ(s.gfx().point(x + 5, y), 0);
}

// Each station keeps one course mark; a new one takes the first free mark, and once all are
// taken they are reused in turn. The marks after random replots of a crowd larger than there
// are marks, some kept in PositList (whose hints spare the search) and some not, are those of
// the plain search through every mark.
TEST_F(PlotTest, CourseMarksFollowTheirStationsAsAPlainSearchWould) {
    // The plain model of the rule: a known key keeps its mark, a new key takes the first empty
    // one, and when none is empty the marks are overwritten in turn, with next wrapping from 80 to
    // 0.
    struct Reference {
        std::array<std::string, 81> keys;
        int next = 0;
        void use(const std::string& key) {
            for (auto& k : keys)
                if (k == key) return;
            for (auto& k : keys)
                if (k.empty()) {
                    k = key;
                    return;
                }
            keys[static_cast<size_t>(next)] = key;
            next = (next + 1) % 81;
        }
    } ref;
    ASSERT_EQ(s.map.courseMarks.size(), ref.keys.size());
    std::mt19937 rng(81);
    for (int n = 0; n < 3000; ++n) {
        PositSpec p;
        // Few stations at first, then more than there are marks.
        const unsigned crowd = n < 500 ? 40 : 200;
        p.call = "KQ" + std::to_string(10000000 + rng() % crowd);  // all ten columns
        // Courses run from 010 to 089 and so are never 0, which would mean no course line and no
        // use of a mark.
        p.course = "0" + std::to_string(10 + rng() % 80);
        p.speed = "012";
        const std::string line = positLine(p);
        const int slot = static_cast<int>(rng() % 20);
        // Twenty PositList slots are shared by many calls, so a slot's hint often belongs to a
        // different station and has to be checked before it is trusted.
        if (rng() % 2) {
            s.tab.PositList[slot] = line;  // plotted as PositList's own line
            plotStation(s, s.tab.PositList.line(slot), false, rng() % 2 == 0, false);
        } else {
            plotStation(s, line, false, rng() % 2 == 0, false);
        }
        ref.use(line.substr(0, 10));
        // Compares the whole table after each step, so a wrong choice is reported at the step
        // where it happens.
        for (size_t i = 0; i < ref.keys.size(); ++i)
            ASSERT_EQ(s.map.courseMarks[i].key, ref.keys[i]) << "step " << n << ", mark " << i;
        ASSERT_EQ(s.map.nextCourseMark, ref.next) << "step " << n;
    }
}

TEST_F(PlotTest, DeadReckoningMovesTheSymbolAlongItsCourse) {
    s.sw.deadReckoning = true;
    s.map.showHeadings = false;
    view(0, 75, 128);
    updateProjection(s);
    PositSpec p;
    p.lat = 0;
    p.lon = 76.5;
    p.entered = "200900";  // 3 hours ago
    p.course = "090";
    p.speed = "060";
    plotted(p);
    // Three hours at 60 make 180 miles, or 3 degrees at 60 miles each: 76.5 - 3 = 73.5. The limit
    // of 4 x 128 = 512 miles is not reached.
    EXPECT_EQ(colourAt(0, 73.5), 11);  // 180 miles east
    auto [x, y] = where(0, 76.5);
    EXPECT_EQ(s.gfx().point(x, y - 2), 15);  // a white ring marks the report
    EXPECT_EQ(s.gfx().point(x + 20, y), 7);  // the grey track to the reckoned point

    // Now the limit is 4 x 32 = 128 miles, about 2.13 degrees. The view is centred on that point
    // so that it is on the screen.
    view(0, 76.5 - 128 / 60.0, 32);  // 4 x range is less than 180 miles
    updateProjection(s);
    plotted(p);
    EXPECT_EQ(colourAt(0, 76.5 - 128 / 60.0), 11);
}

// The reckoned point and the course line's end, for every whole course and for speeds slow
// to fast, are exactly what their expressions give.
TEST_F(PlotTest, ReckonedPointAndCourseLineFollowTheirExpressionsForEveryCourse) {
    s.sw.deadReckoning = true;
    s.map.showHeadings = true;
    view(40, 75, 64);
    updateProjection(s);
    const double kDegToRad = 3.14159265358979 / 180;
    for (int course = 0; course <= 360; ++course) {
        // Half an hour at 999 gives 499.5 miles, which is cut to 4 x 64 = 256; the slower speeds
        // stay below the limit.
        for (int speed : {1, 7, 60, 999}) {
            PositSpec p;
            p.lat = 40.1;
            p.lon = 75.05;
            p.entered = "201130";  // half an hour ago
            char text[8];
            std::snprintf(text, sizeof text, "%03d", course);
            p.course = text;
            std::snprintf(text, sizeof text, "%03d", speed);
            p.speed = text;
            const std::string line = positLine(p);
            const PositFields f = decodePosit(line);
            ASSERT_EQ(f.course, course);
            ASSERT_EQ(f.speed, speed);
            double x = lonToX(s, f.lon), y = latToY(s, f.lat);
            // Course 0 means that no motion is known, so the symbol stays at the report. North is
            // written as 360.
            if (course != 0) {
                double age = stampAgeOfHours(s, f.enteredHours, f.zoneMark);
                double dist = std::min(f.speed * age, 4.0 * s.op.viewRange);
                double latDr = f.lat + dist * std::cos(f.course * kDegToRad) / 60;
                double lonDr = f.lon - dist * std::sin(f.course * kDegToRad) / (60 * s.map.cosLat);
                x = lonToX(s, lonDr);
                y = latToY(s, latDr);
            }
            // Overwrites the line end left by the previous plot, so a stale value cannot pass as
            // the new one.
            s.map.X1 = s.map.Y1 = -1;
            plotStation(s, line, false, false, false);
            // The doubles are compared exactly, so even a reordered calculation in the plotting
            // code can fail here.
            ASSERT_EQ(s.map.X, x) << course << " " << speed;
            ASSERT_EQ(s.map.Y, y) << course << " " << speed;
            if (course == 0) continue;  // no course line
            double len = 9 * std::log(f.speed + 2);
            // The line's angle uses the rounded 57.3 degrees per radian, unlike the reckoning
            // above. A closer constant on one side alone would break the exact match.
            double a = (90 - f.course) / 57.3;
            ASSERT_EQ(s.map.X1, x + std::cos(a) * len / s.map.cosLat) << course << " " << speed;
            ASSERT_EQ(s.map.Y1, y - std::sin(a) * len * s.op.aspectY) << course << " " << speed;
        }
    }
}

TEST_F(PlotTest, AreaObjectSpansToItsSecondCorner) {
    PositSpec p;
    p.symbol = 'l';
    p.course = "410";  // box, 10 -> 100/6000 degrees north
    p.speed = "220";   // colour 2, 20 -> 400/6000 degrees west
    plotted(p);
    // The two-digit offsets are squared: 10 gives 100 and 20 gives 400, in 6000ths of a degree.
    // This is the corner diagonally opposite the report.
    EXPECT_EQ(colourAt(p.lat + 100 / 6000.0, p.lon + 400 / 6000.0), 2);
    EXPECT_EQ(colourAt(p.lat, p.lon), 2);
    auto [x, y] = where(p.lat, p.lon);
    EXPECT_EQ(s.gfx().point(x - 2, y - 1), 0);  // an outline: the inside stays clear
}

TEST_F(PlotTest, BearingLineStyleFollowsTheQuality) {
    s.map.showHeadings = true;
    PositSpec df;
    df.symbol = '\\';
    df.comment = " 090 908";  // bearing 90, group 908: solid
    plotted(df);
    auto [x, y] = where(df.lat, df.lon);
    int lit = 0;
    // Counts over 80 pixels, starting 20 to the right to stay clear of the symbol. As 80 is five
    // patterns of 16, two lit pixels in each give 10 wherever the pattern begins.
    for (int dx = 20; dx < 100; ++dx) lit += s.gfx().point(x + dx, y) == 14;
    EXPECT_EQ(lit, 80);
    df.comment = " 090 901";  // quality 1: two pixels in sixteen
    plotted(df);
    lit = 0;
    for (int dx = 20; dx < 100; ++dx) lit += s.gfx().point(x + dx, y) == 14;
    EXPECT_EQ(lit, 10);
    df.comment = " 090 000";  // no number group: no line
    plotted(df);
    EXPECT_EQ(s.gfx().point(x + 50, y), 0);
}

TEST_F(PlotTest, CallsignLabelsBesideTheSymbol) {
    s.map.showCalls = true;
    PositSpec p;
    p.lat = 40.1;
    p.call = "KB3XYZ-9";
    plotted(p);
    auto [x, y] = where(p.lat, p.lon);
    // Text cells are 14 pixels high and 8 wide, and the label begins three columns right of the
    // symbol. Rows and columns count from 1, hence col - 1 in the substring.
    int row = static_cast<int>(std::lround(y / 14.0));
    int col = static_cast<int>(std::lround(x / 8.0 + 3));
    EXPECT_EQ(t.row(row).substr(col - 1, 9), "KB3XYZ-9 ");

    PositSpec city;
    city.symbol = 'c';
    city.lat = 40.1;
    city.call = "CITY";
    plotted(city);
    EXPECT_EQ(t.row(row).find("CITY"), std::string::npos);  // no label below range 512
}

TEST_F(PlotTest, PowerHeightGainCircles) {
    PositSpec p;
    p.comment = "";
    std::string line = positLine(p);
    // Column index 44 follows the symbol, and the seven characters replace course, mark and speed.
    line.replace(44, 7, "PHG5132");
    PhgCircle c = phgOf(line, false);
    // In 5132 the 5 is squared to 25 for power, the 1 gives a height of 20, the 3 is a gain of 3
    // dB or 10^0.3, and the 2 is a direction of 90 degrees. The result is about 7.95 miles.
    EXPECT_NEAR(c.rangeMiles, std::sqrt(2 * 20 * std::sqrt(25 * std::pow(10, 0.3) / 20)), 1e-9);
    EXPECT_NEAR(c.rangeMiles, 7.95, 0.01);
    EXPECT_EQ(c.directivity, 90);

    const struct {
        char symbol;
        const char* course;
        const char* text;
    } defaults[] = {{'>', "090", "PHG3020"},
                    {'-', "000", "PHG3130"},
                    {'_', "090", "PHG3130"},
                    {'\\', "000", "PHG5230"}};
    for (const auto& d : defaults) {
        PositSpec q;
        q.symbol = d.symbol;
        q.course = d.course;
        // A line without its own group gets a default chosen by its symbol and, as the table
        // shows, its course.
        EXPECT_EQ(phgOf(positLine(q), false).text, d.text) << d.symbol;
    }
    std::string pwr = positLine(p);
    // The "Pwr" spelling is accepted and normalised to "PHG", keeping the digits.
    pwr.replace(44, 7, "Pwr4260");
    EXPECT_EQ(phgOf(pwr, false).text, "PHG4260");
    EXPECT_EQ(phgOf(pwr, false).directivity, 0);

    // Drawn with its centre shifted a third of the range toward the antenna's direction.
    s.map.phgMode = 1;
    s.gfx().cls();
    plotStation(s, line, false, false, false);
    // The antenna points east, so the centre moves by a third of 7.95, about 2.65 miles, towards
    // lower longitude. Dividing by the cosine turns miles into degrees of longitude at this
    // latitude.
    double shiftDeg = c.rangeMiles / 3 / (60 * s.map.cosLat);
    double r = c.rangeMiles * s.map.mapScale / 51;
    auto [x, y] = where(p.lat, p.lon - shiftDeg);
    // The rightmost point of the circle, one radius from the shifted centre.
    EXPECT_EQ(s.gfx().point(x + static_cast<int>(std::lround(r)), y), 15);
}

TEST_F(PlotTest, MapLabelsEndLeftOfThePoint) {
    drawMapLabel(s, 400, 140, "TOWN", 0);
    EXPECT_EQ(t.row(10).substr(45, 4), "TOWN");  // column 400/8 - 4 = 46
    // The three characters "$-4" choose the symbol and its colour and are not printed, so the
    // column is worked out from the four letters of HOME.
    drawMapLabel(s, 400, 200, "$-4HOME", 1);
    EXPECT_EQ(t.row(13).substr(45, 4), "HOME");
    EXPECT_EQ(s.gfx().point(400, 200), 4);   // the house symbol in colour 4
    drawMapLabel(s, 20, 200, "TOOLONG", 0);  // would run off the left edge
    EXPECT_EQ(t.row(14).find("TOOLONG"), std::string::npos);
    // A label that falls on the top text row is not drawn.
    drawMapLabel(s, 400, 10, "TOP", 0);
    EXPECT_EQ(t.row(1).find("TOP"), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
