#include "symbols/symbols.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

class SymbolTest : public ::testing::Test {
  protected:
    TestStation t;
    Station& s = t.st();
    platform::Graphics& g = s.gfx();
    static constexpr int X = 320, Y = 175;

    void SetUp() override {
        g.cls();
        s.op.viewRange = 64;
    }
    int at(int dx, int dy) { return g.point(X + dx, Y + dy); }
    // Offsets from (X, Y) of every lit pixel.
    std::set<std::pair<int, int>> ink() {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < platform::Graphics::kWidth; ++x)
                if (g.point(x, y) != 0) out.insert({x - X, y - Y});
        return out;
    }
};

TEST_F(SymbolTest, NumberedSymbolIsABoxWithABlackDigit) {
    drawSymbol(s, '7', X, Y, 12);
    EXPECT_EQ(at(-5, 4), 12);  // the filled box
    EXPECT_EQ(at(-7, 0), 12);  // its outline
    EXPECT_EQ(at(8, 6), 12);
    EXPECT_EQ(at(-6, 0), 0);              // the gap between them
    EXPECT_EQ(g.point(X + 1, Y - 4), 0);  // the bar of the 7, drawn in black over the box
    EXPECT_EQ(at(4, -4), 0);
    EXPECT_EQ(at(5, 3), 12);  // right of the 7's stem
}

TEST_F(SymbolTest, LetteredSymbolIsADiscWithABoldBlackLetter) {
    drawSymbol(s, 'C', X, Y, 12);
    EXPECT_EQ(at(0, 0), 12);  // the open side of the C
    EXPECT_EQ(at(5, 0), 12);
    for (int dx : {-4, -3, -2}) EXPECT_EQ(at(dx, 0), 0) << dx;  // the stem, three pixels wide
    EXPECT_EQ(at(-9, 0), 0);                                    // outside the disc
    EXPECT_EQ(at(-7, 0), 12);
}

TEST_F(SymbolTest, CodeWithoutAPictureIsOnePixel) {
    drawSymbol(s, 'N', X, Y, 10);
    auto lit = ink();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(*lit.begin(), std::make_pair(0, 0));
    EXPECT_EQ(at(0, 0), 10);
}

TEST_F(SymbolTest, AircraftTurnsClockwiseWithItsCourse) {
    drawSymbol(s, '\'', X, Y, 15, 0);
    auto north = ink();
    ASSERT_GT(north.size(), 20u);
    EXPECT_TRUE(north.count({0, -10}));  // the nose points up
    g.cls();
    drawSymbol(s, '\'', X, Y, 15, 90);
    auto east = ink();
    EXPECT_TRUE(east.count({10, 0}));  // and now right
    size_t same = 0;
    for (auto [dx, dy] : north) same += east.count({-dy, dx});
    EXPECT_GE(same, north.size() * 9 / 10);
    // The turn does not stay for the next symbol.
    g.cls();
    drawSymbol(s, '\'', X, Y, 15, 0);
    EXPECT_EQ(ink(), north);
}

TEST_F(SymbolTest, AreaBoxOutlinedOrFilledBetweenTheCorners) {
    // Colour value: shape type in the units, drawing colour in the tens.
    drawSymbol(s, 'l', X, Y, 4 + 10 * 2, 0, X - 20, Y - 10);
    EXPECT_EQ(at(-20, -10), 2);
    EXPECT_EQ(at(0, 0), 2);
    EXPECT_EQ(at(-10, -10), 2);
    EXPECT_EQ(at(-20, -5), 2);
    EXPECT_EQ(at(-10, -5), 0);
    EXPECT_EQ(at(-21, -5), 0);
    g.cls();
    drawSymbol(s, 'l', X, Y, 9 + 10 * 2, 0, X - 20, Y - 10);
    EXPECT_EQ(at(-10, -5), 2);
    EXPECT_EQ(ink().size(), 21u * 11u);
}

TEST_F(SymbolTest, AreaCircleTriangleAndLine) {
    drawSymbol(s, 'l', X, Y, 5 + 10 * 3, 0, X + 12, Y);  // filled circle of radius 12
    EXPECT_EQ(at(0, 0), 3);
    EXPECT_EQ(at(12, 0), 3);
    EXPECT_EQ(at(6, 2), 3);
    EXPECT_EQ(at(14, 0), 0);
    g.cls();
    drawSymbol(s, 'l', X, Y, 8 + 10 * 3, 0, X + 10, Y - 20);  // filled triangle, apex up
    EXPECT_EQ(at(10, -20), 3);
    EXPECT_EQ(at(20, 0), 3);
    EXPECT_EQ(at(10, -5), 3);
    EXPECT_EQ(at(25, 0), 0);
    g.cls();
    drawSymbol(s, 'l', X, Y, 1 + 10 * 3, 0, X + 10, Y - 10);  // a line
    EXPECT_EQ(at(5, -5), 3);
    EXPECT_EQ(ink().size(), 11u);
}

TEST_F(SymbolTest, ScaleMarkersFollowTheRange) {
    const struct {
        char code;
        double range;
        int dx, dy;        // a point on the marker
        int outDx, outDy;  // a point just outside it
    } cases[] = {
        {'c', 512, 38 + 64, -13, 38 + 66, -13},  // radius 64 about (x + 38, y - 13)
        {'c', 8192, 6, -1, 8, -1},               // radius 4 about (x + 2, y - 1)
        {'q', 128, -128, 0, -130, 0},            // s = 64: from x - 2 s
        {'?', 64, 8, 0, 10, 0},                  // s = 8
    };
    for (const auto& c : cases) {
        g.cls();
        s.op.viewRange = static_cast<float>(c.range);
        drawSymbol(s, c.code, X, Y, 14);
        EXPECT_EQ(at(c.dx, c.dy), 4) << c.code << " " << c.range;
        EXPECT_EQ(at(c.outDx, c.outDy), 0) << c.code << " " << c.range;
        EXPECT_EQ(at(0, 0), 14);
    }
    // Below their ranges the markers are single dots.
    for (auto [code, range] : {std::pair{'c', 256.0}, {'q', 64.0}, {'?', 4.0}}) {
        g.cls();
        s.op.viewRange = static_cast<float>(range);
        drawSymbol(s, code, X, Y, 14);
        EXPECT_EQ(ink().size(), 1u) << code;
    }
}

TEST_F(SymbolTest, FamilyPicturesSitWhereTheyShould) {
    const struct {
        char code;
        int dx, dy, colour;
    } cases[] = {
        {'!', -6, 0, 13},   {'!', -4, 0, 0},     {'!', 0, 5, 13},   // three bars
        {'+', 0, -5, 13},   {'+', -7, 0, 13},    {'+', -5, -4, 0},  // cross of boxes
        {'z', 0, -5, 13},   {'z', 0, -3, 0},     {'z', 0, 5, 13},
        {',', -7, 3, 13},   {',', 4, -5, 13},    {',', -3, -3, 0},
        {'[', 3, 3, 13},    {']', 3, 3, 13},     {']', 3, -1, 0},     // BBS filled, Mbox crossed
        {'&', 2, 2, 13},    {'x', 2, 2, 0},      {'x', 8, 0, 13},     // gate filled, node open
        {'o', 8, 0, 13},    {'o', 3, 0, 0},      {'_', 3, 2, 13},     // circle, weather disc
        {'/', 2, 1, 13},    {'/', 6, 0, 0},      {'\\', 0, 3, 13},    // dot, DF triangle
        {'P', 0, 1, 9},     {'P', -9, 2, 13},    {'f', -10, -2, 12},  // light bar, ladder
        {'a', 0, 0, 12},    {'R', 1, -3, 0},     {'R', -5, -4, 13},   // ambulance, RV window
        {':', -14, -1, 12}, {':', 3, -20, 6},                         // fire
        {'$', -34, 0, 14},  {'p', -23, 18, 14},  {'$', 0, -24, 14},   // sun rays in yellow
        {'{', 50, 10, 13},  {'{', -25, -20, 13}, {'{', 1, 0, 0},      // fog dots
        {'Q', 64, 0, 13},   {'Q', 32, 0, 13},    {'Q', 40, 0, 0},     // quake rings
        {'O', 0, 2, 13},    {'.', 5, 5, 13},     {'.', -5, 5, 13},    // balloon basket, X
    };
    for (const auto& c : cases) {
        g.cls();
        drawSymbol(s, c.code, X, Y, 13);
        EXPECT_EQ(at(c.dx, c.dy), c.colour) << c.code << " at " << c.dx << "," << c.dy;
    }
}

TEST_F(SymbolTest, IotaOnlyAboveRangeEight) {
    s.op.viewRange = 8;
    drawSymbol(s, 'i', X, Y, 13);
    EXPECT_EQ(ink().size(), 1u);
    g.cls();
    s.op.viewRange = 16;
    drawSymbol(s, 'i', X, Y, 13);
    EXPECT_EQ(at(18, 0), 13);
}

TEST_F(SymbolTest, ChartDrawsEveryCode) {
    drawSymbolChart(s);
    EXPECT_EQ(t.row(1).substr(0, 15), "ASCII ORDER OF ");
    EXPECT_EQ(t.row(2).substr(0, 15), "ZOLT  SYMBOLS: ");
    for (int code = 32; code <= 126; ++code) {
        int x = ((50 * code - 1500) % 550) + 30;
        int y = 3 * code - 60;
        bool lit = false;
        for (int dy = -8; dy <= 8 && !lit; ++dy)
            for (int dx = -8; dx <= 8 && !lit; ++dx) lit = g.point(x + dx, y + dy) > 0;
        EXPECT_TRUE(lit) << "code " << code;
    }
    EXPECT_EQ(g.point(((50 * 'N' - 1500) % 550) + 30, 3 * 'N' - 60), 14);
}

TEST_F(SymbolTest, ChartFollowsTheSmallScreen) {
    s.op.aspectY = 200.0 / 350;
    g.setMode(platform::ScreenMode::Cga16);
    drawSymbolChart(s);
    int x = ((50 * 'N' - 1500) % 550) + 30;
    EXPECT_EQ(g.point(x, static_cast<int>(std::lround((3 * 'N' - 60) * 200.0 / 350))), 14);
}

// Two stations in one screen mode: the first draws symbols from recordings, the second
// afresh.
void stampedAndFresh(Station& stamped, Station& fresh, platform::ScreenMode mode) {
    fresh.gfx().useStamps(false);
    for (Station* s : {&stamped, &fresh}) {
        s->gfx().setMode(mode);
        s->op.aspectY = mode == platform::ScreenMode::Ega ? 1 : 200.0 / 350;
    }
}

// Symbols come from recordings once drawn: over map lines, other symbols and waiting labels,
// near and past the edges, in every mode, the picture is the one drawing each afresh gives.
TEST(SymbolStamps, StampedSymbolsLookAsDrawnOnes) {
    for (auto mode :
         {platform::ScreenMode::Ega, platform::ScreenMode::Cga16, platform::ScreenMode::Cga2}) {
        TestStation a, b;
        Station& sa = a.st();
        Station& sb = b.st();
        stampedAndFresh(sa, sb, mode);
        // Something under every symbol, so that no pixel a recording might wrongly hold could
        // go unseen.
        for (Station* s : {&sa, &sb})
            for (int i = 0; i < 64; ++i) s->gfx().fillBox(i * 10, 0, i * 10 + 9, 349, 1 + i % 15);
        std::mt19937 rng(11);
        for (int n = 0; n < 1500; ++n) {
            char code = static_cast<char>(32 + rng() % 95);
            int colour = static_cast<int>(rng() % 16);
            double x = static_cast<double>(rng() % 700) - 30,
                   y = static_cast<double>(rng() % 400) - 25;
            double course = rng() % 3 == 0 ? static_cast<double>(rng() % 360) : 0;
            float range = static_cast<float>(1 << (rng() % 14));
            int what = static_cast<int>(rng() % 10);
            int x1 = static_cast<int>(rng() % 640), y1 = static_cast<int>(rng() % 350);
            for (Station* s : {&sa, &sb}) {
                auto& g = s->gfx();
                s->op.viewRange = range;
                if (what == 0) {
                    g.line(x1, y1, x1 + 60, y1 + 25, colour);  // a road across the next symbols
                } else if (what == 1) {
                    g.setColor(colour);
                    g.printAt(y1 % 25 + 1, x1 % 75 + 1, "N0ABC");  // a label still waiting
                } else if (what == 2 && n % 200 == 0) {
                    for (int i = 0; i < 35; ++i) g.fillBox(0, i * 10, 639, i * 10 + 9, 1 + i % 15);
                }
                drawSymbol(*s, code, x, y, colour, course, x - 12, y - 9);
            }
            ASSERT_EQ(sa.gfx().pixels(), sb.gfx().pixels())
                << static_cast<int>(mode) << ": symbol " << n << " '" << code << "'";
        }
        ASSERT_EQ(sa.gfx().pixels(), sb.gfx().pixels()) << static_cast<int>(mode);
        EXPECT_EQ(sa.gfx().lastX(), sb.gfx().lastX());
        EXPECT_EQ(sa.gfx().drawColour(), sb.gfx().drawColour());
    }
}

// Stamps are laid in blocks of pixel rows where the whole block is on the screen and pixel by
// pixel where it is not: every symbol hugging each edge and corner, in every mode, comes out
// as the one drawn afresh.
TEST(SymbolStamps, EverySymbolAtTheEdgesOfEveryScreen) {
    for (auto mode :
         {platform::ScreenMode::Ega, platform::ScreenMode::Cga16, platform::ScreenMode::Cga2}) {
        TestStation a, b;
        Station& sa = a.st();
        Station& sb = b.st();
        stampedAndFresh(sa, sb, mode);
        for (Station* s : {&sa, &sb}) s->op.viewRange = 16;
        const int w = platform::Graphics::kWidth, h = sa.gfx().height();
        const int xs[] = {-9, -2, 3, 8, 321, w - 12, w - 8, w - 5, w - 1, w + 4};
        const int ys[] = {-6, 0, 4, 9, h / 2, h - 9, h - 4, h - 1, h + 3};
        for (int code = 32; code <= 126; ++code) {
            for (Station* s : {&sa, &sb})
                for (int i = 0; i < 64; ++i)
                    s->gfx().fillBox(i * 10, 0, i * 10 + 9, h - 1, 1 + (i + code) % 15);
            int n = 0;
            for (int x : xs)
                for (int y : ys) {
                    if (++n % 3 != code % 3 && x > 10 && x < w - 14 && y > 10 && y < h - 10)
                        continue;  // the middle only now and then
                    for (Station* s : {&sa, &sb})
                        drawSymbol(*s, static_cast<char>(code), x, y, (code + n) % 16, 0, x - 12,
                                   y - 9);
                }
            ASSERT_EQ(sa.gfx().pixels(), sb.gfx().pixels())
                << static_cast<int>(mode) << ": '" << static_cast<char>(code) << "'";
        }
    }
}

}  // namespace
}  // namespace zolt::testing
