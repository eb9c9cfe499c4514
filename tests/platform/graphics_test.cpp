#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

using zolt::platform::Graphics;
using zolt::platform::ScreenMode;

namespace {

// Row y from x0, '#' where the pixel has colour c, '.' elsewhere.
std::string runOf(const Graphics& g, int x0, int y, int n, int c) {
    // point gives -1 off the screen, so such positions come out as '.'.
    std::string s;
    for (int x = x0; x < x0 + n; ++x) s += g.point(x, y) == c ? '#' : '.';
    return s;
}

// The pixels are kept as offsets from the centre, so pictures drawn at different places can be
// compared as sets.
std::set<std::pair<int, int>> litAround(const Graphics& g, int cx, int cy, int r, int c) {
    std::set<std::pair<int, int>> lit;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (g.point(x, y) == c) lit.insert({x - cx, y - cy});
    return lit;
}

// The style is 16 bits used from the highest down, one per pixel, and starts again after 16.
// 0x8001 lights pixels 0 and 15, then 16 as the pattern restarts, hence the pair in its row. In
// the line from -4 the first four lit pixels are off the screen, so what shows begins with the
// gap.
TEST(GraphicsLine, DashPatternRunsFromTheFirstPointAndKeepsItsPhaseWhenClipped) {
    struct Case {
        int x1, y1, x2, y2;
        uint16_t style;
        int readX, readY;
        const char* expect;
    } cases[] = {
        {0, 5, 19, 5, 0xF0F0, 0, 5, "####....####....####"},
        {0, 5, 19, 5, 0x8001, 0, 5, "#..............##..."},
        {19, 5, 0, 5, 0xC000, 0, 5, "..##..............##"},  // drawn from the right
        {-4, 5, 15, 5, 0xF0F0, 0, 5, "....####....####...."},
        {0, 5, 19, 5, 0xFFFF, 0, 5, "####################"},
    };
    for (const auto& k : cases) {
        Graphics g;
        g.line(k.x1, k.y1, k.x2, k.y2, 12, k.style);
        EXPECT_EQ(runOf(g, k.readX, k.readY, 20, 12), k.expect) << std::hex << k.style;
        EXPECT_EQ(g.lastX(), k.x2);
    }
}

TEST(GraphicsLine, FarAwayEndpointsAreClippedToTheVisiblePart) {
    Graphics g;
    // Visiting each pixel of this line would take two billion steps, so it has to be cut to the
    // screen before it is drawn.
    g.line(320, 100, 2000000000, 100, 14);
    EXPECT_EQ(g.point(320, 100), 14);
    EXPECT_EQ(g.point(639, 100), 14);
    EXPECT_EQ(g.point(319, 100), 0);
    // A steep line whose start is far above the screen still lands where it should.
    g.line(100, -1000000, 100, 349, 9);
    EXPECT_EQ(runOf(g, 100, 0, 1, 9), "#");
    EXPECT_EQ(runOf(g, 100, 349, 1, 9), "#");
    // A diagonal crossing the screen from far outside: every pixel on the diagonal.
    g.line(-100000, -100000, 100000, 100000, 10);
    for (int i = 0; i < 350; i += 7) EXPECT_EQ(g.point(i, i), 10) << i;
}

// A line by its definition: step i of the longer axis from (x1,y1), the other axis rounded
// to the nearest pixel, halves away from the start; each step shown where the pattern has its
// bit and the screen its pixel.
void referenceLine(Graphics& g, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour,
                   uint16_t style) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const int64_t adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int64_t steps = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    for (int64_t i = 0; i <= steps; ++i) {
        int64_t m = steps == 0 ? 0
                               : static_cast<int64_t>((__int128{2} * i * minor + steps) /
                                                      (__int128{2} * steps));
        int64_t x = x1 + sx * (xMajor ? i : m), y = y1 + sy * (xMajor ? m : i);
        if (!(style & (0x8000 >> (i & 15)))) continue;
        if (x < 0 || y < 0 || x >= Graphics::kWidth || y >= g.height()) continue;
        g.pset(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

// Lines on, across, near and far past the edges, solid and dashed, over text still waiting
// to be drawn: the picture is the one the definition gives over text drawn first.
TEST(GraphicsLine, EveryLineIsItsDefinitionWhereverItsEndsLie) {
    for (auto mode : {ScreenMode::Ega, ScreenMode::Cga16, ScreenMode::Cga2}) {
        Graphics fast, slow;
        fast.setMode(mode);
        slow.setMode(mode);
        std::mt19937 rng(34);
        auto coordinate = [&](int size) -> int {
            switch (rng() % 4) {
                case 0: return static_cast<int>(rng() % static_cast<unsigned>(size));
                case 1: return static_cast<int>(rng() % 20) - 10 + (rng() % 2 ? size : 0);
                case 2: return static_cast<int>(rng() % 40000) - 20000;
                default: return static_cast<int>(rng() % 4000) - 2000;
            }
        };
        for (int batch = 0; batch < 60; ++batch) {
            for (Graphics* g : {&fast, &slow}) {
                g->setColor(static_cast<int>(batch % 15) + 1, static_cast<int>(batch % 3));
                g->printAt(batch % 25 + 1, batch % 70 + 1, "N0ABC>ZOLT text waiting");
            }
            (void)slow.pixels();  // the reference's text is drawn before its lines
            for (int n = 0; n < 25; ++n) {
                int x1 = coordinate(Graphics::kWidth), y1 = coordinate(fast.height());
                int x2 = coordinate(Graphics::kWidth), y2 = coordinate(fast.height());
                if (n % 5 == 0) x2 = x1;  // upright
                if (n % 7 == 0) y2 = y1;  // level
                const uint16_t style = rng() % 3 ? 0xFFFF : static_cast<uint16_t>(rng());
                const int colour = static_cast<int>(rng() % 16);
                fast.line(x1, y1, x2, y2, colour, style);
                referenceLine(slow, x1, y1, x2, y2, colour, style);
                ASSERT_EQ(fast.lastX(), x2);
                ASSERT_EQ(fast.lastY(), y2);
            }
            ASSERT_EQ(fast.pixels(), slow.pixels()) << static_cast<int>(mode) << " batch " << batch;
        }
        // Ends far enough away that the steps no longer fit 32 bits.
        for (auto [x1, y1, x2, y2] : {std::array<int, 4>{-2000000000, 7, 2000000000, 300},
                                      {5, -1900000000, 600, 1900000000},
                                      {-1500000000, -1500000000, 1500000000, 1500000000}}) {
            Graphics far;
            far.setMode(mode);
            far.line(x1, y1, x2, y2, 13);
            std::vector<uint8_t> want(far.pixels().size(), 0);
            // Only the steps near the screen need looking at: the rounding of step i alone.
            const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const int64_t steps = std::max(std::abs(dx), std::abs(dy));
            const int64_t minor = std::min(std::abs(dx), std::abs(dy));
            for (int64_t major = -5; major < 700; ++major) {
                const int64_t along = xMajor ? major - x1 : major - y1;
                const int64_t i = (xMajor ? dx : dy) < 0 ? -along : along;
                if (i < 0 || i > steps) continue;
                const int64_t m = static_cast<int64_t>((__int128{2} * i * minor + steps) /
                                                       (__int128{2} * steps));
                const int64_t x = xMajor ? major : x1 + (dx < 0 ? -m : m);
                const int64_t y = xMajor ? y1 + (dy < 0 ? -m : m) : major;
                if (x >= 0 && y >= 0 && x < Graphics::kWidth && y < far.height())
                    want[static_cast<size_t>(y * Graphics::kWidth + x)] =
                        mode == ScreenMode::Cga2 ? 15 : 13;
            }
            EXPECT_EQ(far.pixels(), want) << x1 << "," << y1 << " " << x2 << "," << y2;
        }
    }
}

// Recordings are found again by key, the last few without the map: however many keys (more
// than are kept, so that all are forgotten now and then), some alike in their first and last
// bytes, each stamps its own picture.
TEST(GraphicsStamps, EveryKeyStampsItsOwnPictureThoughRecordingsAreForgotten) {
    Graphics fast, slow;
    slow.useStamps(false);
    std::mt19937 rng(1024);
    for (int n = 0; n < 6000; ++n) {
        // Keys of many lengths sharing their first and last bytes, some seen again soon.
        const int id = static_cast<int>(n % 7 == 0 ? rng() % 16 : rng() % 1500);
        std::string key = std::string(1, static_cast<char>('a' + id % 5)) +
                          std::string(static_cast<size_t>(id % 23), '-') + std::to_string(id) +
                          static_cast<char>('p' + id % 7);
        const int x = static_cast<int>(20 + rng() % 600), y = static_cast<int>(20 + rng() % 310);
        for (Graphics* g : {&fast, &slow})
            g->drawStamped(key, x, y, [id](Graphics& on, int cx, int cy) {
                on.line(cx - id % 9, cy - 3, cx + id % 7, cy + id % 5, 1 + id % 15);
                on.pset(cx + id % 11 - 5, cy - id % 4, 15 - id % 15);
            });
        if (n % 250 == 0) {
            ASSERT_EQ(fast.pixels(), slow.pixels()) << "stamp " << n;
        }
    }
    ASSERT_EQ(fast.pixels(), slow.pixels());
}

TEST(GraphicsBox, OutlineAndFillIncludeBothCornersWhicheverWayRound) {
    Graphics g;
    // The corners are given right to left here, and in fillBox below also bottom to top. Both ends
    // count: x from 10 to 20 is eleven pixels.
    g.box(20, 10, 10, 15, 9);
    EXPECT_EQ(runOf(g, 9, 10, 13, 9), ".###########.");
    EXPECT_EQ(runOf(g, 9, 12, 13, 9), ".#.........#.");
    EXPECT_EQ(runOf(g, 9, 15, 13, 9), ".###########.");
    EXPECT_EQ(g.point(15, 9), 0);
    EXPECT_EQ(g.point(15, 16), 0);
    g.fillBox(40, 30, 35, 28, 4);
    EXPECT_EQ(runOf(g, 34, 28, 8, 4), ".######.");
    EXPECT_EQ(runOf(g, 34, 30, 8, 4), ".######.");
    EXPECT_EQ(g.point(37, 31), 0);
}

// The aspect is the vertical radius divided by the horizontal one. Up to 1 the given radius is the
// horizontal one, so 20 at 0.5 gives 20 by 10; above 1 it is the vertical one, so 20 at 2.0 gives
// 10 by 20. With none given it follows from the mode's pixel shape.
TEST(GraphicsCircle, AspectChoosesWhichRadiusIsGiven) {
    struct Case {
        ScreenMode mode;
        std::optional<double> aspect;
        int rx, ry;
    } cases[] = {
        {ScreenMode::Ega, 0.5, 20, 10},
        {ScreenMode::Ega, 2.0, 10, 20},  // above 1 the radius is the vertical one
        {ScreenMode::Ega, 1.0, 20, 20},
        {ScreenMode::Ega, {}, 20, 15},   // 20 x 4/3 x 350/640 = 14.6
        {ScreenMode::Cga16, {}, 20, 8},  // 20 x 4/3 x 200/640 = 8.3
    };
    for (const auto& k : cases) {
        Graphics g;
        g.setMode(k.mode);
        g.circle(100, 100, 20, 11, {}, {}, k.aspect);
        SCOPED_TRACE(k.aspect.value_or(-1));
        EXPECT_EQ(g.point(100 + k.rx, 100), 11);
        EXPECT_EQ(g.point(100 - k.rx, 100), 11);
        EXPECT_EQ(g.point(100, 100 - k.ry), 11);
        EXPECT_EQ(g.point(100, 100 + k.ry), 11);
        // The next pixel out must be dark, which pins the radius exactly and not just as a
        // minimum.
        EXPECT_EQ(g.point(100 + k.rx + 1, 100), 0);
        EXPECT_EQ(g.point(100, 100 - k.ry - 1), 0);
        EXPECT_EQ(g.point(100, 100), 0);
        // The pen is left at the centre, not on the outline.
        EXPECT_EQ(g.lastX(), 100);
    }
}

// Angles are in radians from the right-hand side and run counter-clockwise as seen, so pixels of
// the upper half have the smaller y.
TEST(GraphicsCircle, ArcsRunCounterClockwiseAndNegativeAnglesDrawTheRadius) {
    auto arc = [](double start, double end) {
        auto g = std::make_unique<Graphics>();
        g->circle(100, 100, 20, 12, start, end, 1.0);
        return g;
    };
    // 3.2 is a little past half a turn, so the leftmost pixel at (80, 100) belongs to the arc.
    auto upper = arc(0, 3.2);
    EXPECT_EQ(upper->point(100, 80), 12);
    EXPECT_EQ(upper->point(120, 100), 12);
    EXPECT_EQ(upper->point(80, 100), 12);
    EXPECT_EQ(upper->point(100, 120), 0);

    auto lower = arc(3.2, 0);  // through angle 0: the lower half
    EXPECT_EQ(lower->point(100, 120), 12);
    EXPECT_EQ(lower->point(100, 80), 0);

    auto quarter = arc(0, 1.5708);
    // At 45 degrees 20 * 0.707 = 14.1, which gives the pixel 14 right and 14 up.
    EXPECT_EQ(quarter->point(114, 86), 12);  // up and to the right
    EXPECT_EQ(quarter->point(86, 86), 0);
    EXPECT_EQ(quarter->point(86, 114), 0);

    // A minus sign asks for the line from the centre to that end of the arc; the angle itself is
    // taken without the sign. The pixels at (100, 90) and (90, 100) lie halfway along those two
    // lines.
    auto wedge = arc(-1.5708, -3.1416);  // up to left, with both radius lines
    EXPECT_EQ(wedge->point(100, 90), 12);
    EXPECT_EQ(wedge->point(90, 100), 12);
    EXPECT_EQ(wedge->point(110, 100), 0);
    EXPECT_EQ(wedge->point(100, 110), 0);
    EXPECT_EQ(wedge->point(86, 86), 12);

    auto plain = arc(1.5708, 3.1416);  // the same arc without radius lines
    EXPECT_EQ(plain->point(100, 90), 0);
}

// An arc is the part of its circle whose pixels lie at angles from the start to the end,
// counter-clockwise, whatever the radii, the angles and the quarters they fall in.
TEST(GraphicsCircle, ArcIsThePartOfTheCircleBetweenItsAngles) {
    constexpr double kTwoPi = 6.283185307179586;
    // The fixed seed gives the same 300 circles on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    for (int n = 0; n < 300; ++n) {
        int r = 2 + static_cast<int>(rng() % 60);
        // Every third circle is round; the others run from 0.3 to 1.95, so the radius is sometimes
        // the horizontal one and sometimes the vertical.
        double aspect = n % 3 == 0 ? 1.0 : 0.3 + (rng() % 100) / 60.0;
        // Angles anywhere, and on the quarter marks and the constants the symbols use.
        const double marks[] = {0,
                                1.5707963267948966,
                                3.141592653589793,
                                4.71238898038469,
                                3.1,
                                3.2,
                                2.5,
                                0.4,
                                5.5,
                                1.0,
                                2.2,
                                4.2,
                                6.2};
        // Every fourth start and every fifth end come from the marks, so both do when n is a
        // multiple of 20, and the two can then be equal.
        double s = n % 4 ? angle(rng) : marks[rng() % 13];
        double e = n % 5 ? angle(rng) : marks[rng() % 13];
        Graphics whole, part;
        whole.circle(320, 175, r, 9, {}, {}, aspect);
        part.circle(320, 175, r, 9, s, e, aspect);
        // Same rule as in the aspect test, then rounded to the nearest pixel, which gives the box
        // to scan. One pixel more is taken on each side to catch anything drawn outside the
        // circle.
        double rx = aspect <= 1 ? r : r / aspect, ry = aspect <= 1 ? r * aspect : r;
        int irx = static_cast<int>(std::floor(rx + 0.5)),
            iry = static_cast<int>(std::floor(ry + 0.5));
        for (int y = 175 - iry - 1; y <= 175 + iry + 1; ++y) {
            for (int x = 320 - irx - 1; x <= 320 + irx + 1; ++x) {
                // The whole circle tells which pixels exist at all: a part may leave some out but
                // never add one.
                if (whole.point(x, y) != 9) {
                    ASSERT_EQ(part.point(x, y), 0) << "outside the circle at " << x << "," << y;
                    continue;
                }
                // Dividing by the radii undoes the flattening, so the angle is that on the round
                // circle. y is negated because it grows downwards on the screen. The second form
                // avoids dividing by a radius of zero.
                double t = irx && iry ? std::atan2(-(y - 175.0) / iry, (x - 320.0) / irx)
                                      : std::atan2(-(y - 175.0), x - 320.0);
                // atan2 gives angles from minus half a turn to half a turn; s and e lie between 0
                // and a full turn.
                if (t < 0) t += kTwoPi;
                // A start beyond the end means the arc passes through angle 0: from 5 to 1 it
                // takes angles of at least 5 or at most 1. The small slack keeps a pixel lying
                // exactly on an end from being lost to rounding.
                bool in = s <= e ? t >= s - 1e-9 && t <= e + 1e-9 : t >= s - 1e-9 || t <= e + 1e-9;
                ASSERT_EQ(part.point(x, y), in ? 9 : 0)
                    << "r " << r << " aspect " << aspect << " from " << s << " to " << e << " at "
                    << x - 320 << "," << y - 175;
            }
        }
    }
}

TEST(GraphicsPaint, FillStopsAtTheBorderColourOnly) {
    Graphics g;
    g.box(10, 10, 50, 40, 9);
    g.line(20, 20, 40, 20, 2);  // another colour inside is filled over
    g.pset(30, 30, 4);          // and so is the fill colour itself
    g.paint(15, 15, 4, 9);
    EXPECT_EQ(g.point(15, 15), 4);
    EXPECT_EQ(g.point(30, 20), 4);
    EXPECT_EQ(g.point(49, 39), 4);
    EXPECT_EQ(g.point(10, 10), 9);
    EXPECT_EQ(g.point(5, 5), 0);
    EXPECT_EQ(g.point(51, 25), 0);

    // Without a border colour the fill colour bounds it.
    g.box(100, 100, 120, 120, 14);
    g.paint(110, 110, 14);
    EXPECT_EQ(g.point(110, 110), 14);
    EXPECT_EQ(g.point(99, 110), 0);

    // A seed on the border paints nothing.
    g.paint(100, 100, 6, 14);
    EXPECT_EQ(g.point(110, 110), 14);
    EXPECT_EQ(g.point(99, 99), 0);
}

TEST(GraphicsPaint, DoesNotLeakThroughADiagonalBorder) {
    Graphics g;
    // A diamond of one-pixel diagonals: neighbouring border pixels touch only at corners.
    g.line(100, 80, 120, 100, 15);
    g.line(120, 100, 100, 120, 15);
    g.line(100, 120, 80, 100, 15);
    g.line(80, 100, 100, 80, 15);
    // The fill may spread only up, down, left and right. A diagonal step would slip between two
    // border pixels that meet at a corner and flood the screen.
    g.paint(100, 100, 4, 15);
    EXPECT_EQ(g.point(100, 100), 4);
    EXPECT_EQ(g.point(100, 81), 4);
    EXPECT_EQ(g.point(101, 80), 0);  // just outside a corner-to-corner step
    EXPECT_EQ(g.point(90, 89), 0);
    EXPECT_EQ(g.point(0, 0), 0);
    EXPECT_EQ(g.point(639, 349), 0);
}

// paintWithin is all or nothing: if the fill would get out of the given box, it returns false and
// leaves the pixels as they were. The outline may lie on the box's edge, since the fill itself
// then still stays inside.
TEST(GraphicsPaint, WithinABoxFillsOnlyARegionClosedInsideIt) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;  // the outline drawn in colour 9
        int gapX;            // a pixel of the top side left open, or -1
        int boxX0, boxY0, boxX1, boxY1;
        bool fills;
    } cases[] = {
        {"closed, well inside", 90, 90, 110, 110, -1, 52, 52, 148, 148, true},
        {"a gap in the outline", 90, 90, 110, 110, 100, 52, 52, 148, 148, false},
        {"the outline on the box's edge", 90, 90, 110, 110, -1, 90, 90, 110, 110, true},
        {"the outline past the box", 90, 90, 110, 110, -1, 95, 52, 148, 148, false},
        {"cut by the screen's edge", -5, 90, 20, 110, -1, -40, 52, 56, 148, false},
    };
    for (const auto& k : cases) {
        Graphics g;
        g.box(k.x0, k.y0, k.x1, k.y1, 9);
        // Painting one outline pixel black opens the gap through which the fill would escape.
        if (k.gapX >= 0) g.pset(k.gapX, k.y0, 0);
        // The seed lies five pixels in from the visible corner; for the outline starting at x = -5
        // that is x = 5, still on the screen.
        int sx = std::max(k.x0, 0) + 5, sy = k.y0 + 5;
        bool filled = g.paintWithin(sx, sy, 4, 9, k.boxX0, k.boxY0, k.boxX1, k.boxY1);
        EXPECT_EQ(filled, k.fills) << k.what;
        EXPECT_EQ(g.point(sx, sy), k.fills ? 4 : 0) << k.what;
        EXPECT_EQ(g.point(k.x1 - 1, k.y1 - 1), k.fills ? 4 : 0) << k.what;
        EXPECT_EQ(g.point(k.x1 + 2, k.y1 + 2), 0) << k.what;  // never outside
    }
    // A seed on the border has nothing to fill; a seed outside the box fills nothing.
    Graphics g;
    g.box(90, 90, 110, 110, 9);
    // True with nothing painted: a seed on the border counts as done, not as an escape.
    EXPECT_TRUE(g.paintWithin(90, 95, 4, 9, 52, 52, 148, 148));
    EXPECT_FALSE(g.paintWithin(100, 100, 4, 9, 0, 0, 50, 50));
    EXPECT_EQ(g.point(100, 100), 0);
}

// The pen starts at (10, 10). A B prefix moves without drawing, and N draws but returns to where
// it began. Scale is in quarters, so S8 doubles R2 to four pixels. TA turns by degrees
// counter-clockwise and A by quarter turns. A sign before the x of M makes the move relative, and
// a letter without a number moves one step, as e does in "bm-4,-3er5": from (6, 7) to (7, 6).
TEST(GraphicsDraw, MovesPrefixesAndState) {
    struct Case {
        const char* macro;
        double endX, endY;
        std::vector<std::pair<int, int>> lit, dark;
    } cases[] = {
        {"R5", 15, 10, {{10, 10}, {15, 10}}, {{16, 10}}},
        {"u3", 10, 7, {{10, 7}}, {{10, 6}}},
        {"E2", 12, 8, {{11, 9}, {12, 8}}, {}},
        {"G2H2", 6, 10, {{9, 11}, {8, 12}, {7, 11}}, {{10, 12}}},
        {"BR5D3", 15, 13, {{15, 11}, {15, 13}}, {{12, 10}}},
        {"NR5D3", 10, 13, {{14, 10}, {10, 13}}, {}},
        {"M20,30", 20, 30, {{15, 20}, {20, 30}}, {}},
        {"BM+5,-2R1", 16, 8, {{16, 8}}, {{12, 9}}},
        {"bm-4,-3er5", 12, -4 + 10, {{7, 6}, {12, 6}}, {{8, 8}}},
        {"S8R2", 14, 10, {{14, 10}}, {{15, 10}}},
        {"TA90R4", 10, 6, {{10, 6}}, {{14, 10}}},
        {"TA-90R4", 10, 14, {{10, 14}}, {{14, 10}}},
        {"A2R4", 6, 10, {{6, 10}}, {{14, 10}}},
        {"TA90M+4,0", 10, 6, {{10, 6}}, {}},     // relative M turns too
        {"TA90M30,40", 30, 40, {{30, 40}}, {}},  // absolute M does not
        {"R 3 ; d2", 13, 12, {{13, 12}}, {}},
        {"R3Z9K?D2", 13, 12, {{13, 12}}, {}},  // unknown letters are passed over
    };
    for (const auto& k : cases) {
        Graphics g;
        g.moveTo(10, 10);
        g.draw(k.macro, 13);
        SCOPED_TRACE(k.macro);
        EXPECT_DOUBLE_EQ(g.lastX(), k.endX);
        EXPECT_DOUBLE_EQ(g.lastY(), k.endY);
        for (auto [x, y] : k.lit) EXPECT_EQ(g.point(x, y), 13) << x << "," << y;
        for (auto [x, y] : k.dark) EXPECT_EQ(g.point(x, y), 0) << x << "," << y;
    }
}

TEST(GraphicsDraw, ColourAndAngleLastAcrossCalls) {
    Graphics g;
    g.moveTo(50, 50);
    g.draw("C12R2");
    g.draw("TA90R2");
    g.draw("R2");  // still turned, still red
    EXPECT_EQ(g.point(52, 48), 12);
    // The path is (50, 50), right to (52, 50), then twice up by two to (52, 46); with the angle
    // forgotten, y would stay at 48.
    EXPECT_DOUBLE_EQ(g.lastY(), 46);
    g.draw("TA0");
    EXPECT_EQ(g.drawColour(), 12);
    // P paints at the pen, bounded by the colour given.
    g.draw("BM100,100 C9 R10D10L10U10 BM+5,+5 P4,9");
    EXPECT_EQ(g.point(105, 105), 4);
    EXPECT_EQ(g.point(110, 105), 9);
    EXPECT_EQ(g.point(95, 95), 0);
}

TEST(GraphicsDraw, TurnedPictureIsTheSamePictureRotated) {
    const char* aircraft = "m-10,+2u2m+8,-4m+2,-6m+2,+6m+8,+4ddm-8,-2m-1,6f2l6e2m-2,-6";
    Graphics g;
    g.moveTo(100, 100);
    g.draw(std::string("TA0") + aircraft, 14);
    g.moveTo(300, 100);
    g.draw(std::string("TA-90") + aircraft, 14);
    g.draw("TA0");
    auto up = litAround(g, 100, 100, 30, 14), turned = litAround(g, 300, 100, 30, 14);
    // Guards against a false pass, as two empty pictures would also be equal.
    ASSERT_GT(up.size(), 20u);
    // Turned 90 degrees clockwise on the screen: (dx, dy) goes to (-dy, dx).
    std::set<std::pair<int, int>> rotated;
    // For example a pixel 10 above the centre, (0, -10), goes to (10, 0), 10 to its right.
    for (auto [dx, dy] : up) rotated.insert({-dy, dx});
    EXPECT_EQ(rotated, turned);
}

TEST(GraphicsText, CellsPaintForegroundOnBackgroundAtTheModesHeight) {
    for (auto [mode, h] : {std::pair{ScreenMode::Ega, 14}, std::pair{ScreenMode::Cga16, 8}}) {
        Graphics g;
        g.setMode(mode);
        EXPECT_EQ(g.cellHeight(), h);
        g.setColor(14, 1);
        g.printAt(2, 3, "\xDB ");  // a full block, then a blank
        // Cells are 8 pixels wide, so column 3 starts at x = 16, and row 2 covers y from h to 2h -
        // 1. The blank must paint its background, not leave the old pixels.
        for (int y = h; y < 2 * h; ++y) {
            EXPECT_EQ(runOf(g, 16, y, 8, 14), "########") << y;
            EXPECT_EQ(runOf(g, 24, y, 8, 1), "########") << y;
        }
        EXPECT_EQ(g.point(16, 2 * h), 0);
        EXPECT_EQ(g.point(16, h - 1), 0);
        // The grid fills the screen exactly: 25 rows of 14 make 350 and 25 of 8 make 200, so the
        // last cell ends in the bottom right corner.
        g.printAt(25, 80, "\xDB");
        EXPECT_EQ(g.point(639, g.height() - 1), 14);
    }
}

// Colours 4 and 1 both read back as 15, and 0 stays black.
TEST(GraphicsText, TwoColourModeShowsEveryColourAsWhite) {
    Graphics g;
    g.setMode(ScreenMode::Cga2);
    g.pset(5, 5, 4);
    g.line(0, 10, 9, 10, 1);
    g.pset(6, 6, 0);
    EXPECT_EQ(g.point(5, 5), 15);
    EXPECT_EQ(g.point(9, 10), 15);
    EXPECT_EQ(g.point(6, 6), 0);
}

TEST(GraphicsText, WrappingAndScrolling) {
    Graphics g;
    g.printAt(1, 1, "top");
    // Filling row 24 exactly leaves everything where it is.
    g.printAt(24, 1, std::string(80, 'x'));
    EXPECT_EQ(g.textRow(1).substr(0, 3), "top");
    // The wrap waits for the next character. If it came as soon as column 80 was filled, a full
    // row 24 would scroll the screen at once.
    EXPECT_EQ(g.cursorRow(), 24);
    // One more character wraps, and from row 24 that scrolls rows 1-24 up.
    g.print("y");
    EXPECT_EQ(g.textRow(1).substr(0, 3), "   ");
    EXPECT_EQ(g.textRow(23), std::string(80, 'x'));
    EXPECT_EQ(g.textRow(24).substr(0, 2), "y ");

    // Row 25 never scrolls: what runs past column 80 is dropped.
    g.printAt(25, 1, std::string(80, 'a') + "bbbb");
    EXPECT_EQ(g.textRow(25), std::string(80, 'a'));
    EXPECT_EQ(g.textRow(23), std::string(80, 'x'));
    // A newline on row 25 leaves the cursor on that row and scrolls nothing.
    g.newline();
    EXPECT_EQ(g.cursorRow(), 25);
    EXPECT_EQ(g.textRow(23), std::string(80, 'x'));
}

// Text cells and pixels are held separately, so a scroll has to move both by one row, here 14
// pixels. Row 25 lies outside the scrolled part and keeps its block.
TEST(GraphicsText, NewlineFromRow24MovesPixelsWithTheText) {
    Graphics g;
    g.setColor(15, 0);
    g.printAt(5, 1, "\xDB");
    g.printAt(25, 1, "\xDB");
    g.locate(24, 10);
    g.newline();
    EXPECT_EQ(g.cursorRow(), 24);
    EXPECT_EQ(g.cursorCol(), 1);
    EXPECT_EQ(g.cellChar(4, 1), 0xDB);
    EXPECT_EQ(g.cellChar(5, 1), ' ');
    // Row 4 starts at pixel row 3 * 14 = 42, where the block from row 5 has gone.
    EXPECT_EQ(g.point(3, 3 * 14), 15);   // row 4 now
    EXPECT_EQ(g.point(3, 4 * 14), 0);    // row 5 cleared
    EXPECT_EQ(g.point(3, 24 * 14), 15);  // row 25 stays
    EXPECT_EQ(g.cellChar(25, 1), 0xDB);
}

TEST(GraphicsText, ShadowReadsBackAsUtf8) {
    Graphics g;
    g.printAt(1, 1, "\xC9\xCD\xBB \xB0\xB1\xB2\xDB 45\xF8 \x01\x7F");
    // The length is given so that the zero byte reaches printAt; it reads back as a blank.
    g.printAt(2, 1, std::string("a\0b", 3));
    std::string want = "╔═╗ ░▒▓█ 45° ☺⌂ ";
    // Both lengths are in bytes, not characters, as the box and shade characters take three bytes
    // each in UTF-8.
    EXPECT_EQ(g.textRow(1).substr(0, want.size()), want);
    EXPECT_EQ(g.textRow(2).substr(0, 3), "a b");
    std::string dump = g.textDump();
    // Each of the 25 rows ends in a newline, the last one too.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
    EXPECT_EQ(dump.rfind("╔═╗", 0), 0u);
}

TEST(GraphicsText, LocateOutsideTheGridIsKeptOnIt) {
    Graphics g;
    g.locate(0, 0);
    EXPECT_EQ(g.cursorRow(), 1);
    EXPECT_EQ(g.cursorCol(), 1);
    // Row 30 and column 200 are brought back to 25 and 80, the last cell.
    g.printAt(30, 200, "z");
    EXPECT_EQ(g.cellChar(25, 80), 'z');
}

}  // namespace

namespace {

TEST(GraphicsRobustness, HostileArgumentsFinishAndStayOnTheScreen) {
    Graphics g;
    // Numbers too large for an int, missing arguments, scales of 0 and 999, and bytes that are no
    // letters. What they draw is not checked, only that each call returns.
    const char* macros[] = {"U99999999999999999999",
                            "M-2000000000,+2000000000",
                            "M2000000000,-5",
                            "S0R5",
                            "S999R5",
                            "TA99999R5",
                            "TA",
                            "M",
                            "M+",
                            "M5,",
                            "BNBNBN",
                            "P",
                            "C-3R2",
                            "\xff\x80\x01;;,,",
                            "ta-45.5r10 m+3.25,-1.5"};
    for (const char* m : macros) {
        g.moveTo(100, 100);
        g.draw(m, 12);
    }
    // 1e12 does not fit in an int, so the radius has to be limited before it is converted.
    g.circle(100, 100, 1e12, 12);
    // Comparisons with NaN are false, so a range test does not catch it unless written with that
    // in mind.
    g.circle(100, 100, std::nan(""), 12);
    g.circle(100, 100, -5, 12);
    g.circle(100, 100, 20, 12, 1e300, -1e300, 0.0);
    g.circle(100, 100, 20, 12, std::nan(""), 7.0, 1e-300);
    g.circle(5000, 5000, 6000, 12);  // huge but reaching the screen
    g.paint(-1, 5, 3);
    g.paint(5, 9999, 3);
    g.fillBox(-100000, -100000, 100000, 2, 7);
    // The box reaches far past three sides of the screen; this pixel shows that it was clipped and
    // not dropped.
    EXPECT_EQ(g.point(639, 2), 7);
    g.box(-5, -5, 700, 400, 9, 0x0000);
    g.pset(-1, -1, 3);
    EXPECT_EQ(g.point(-1, -1), -1);
    // One element per pixel, and the size is unchanged after all of these calls.
    EXPECT_EQ(g.pixels().size(), 640u * 350u);
}

}  // namespace
