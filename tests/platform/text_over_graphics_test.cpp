// Text and graphics on one screen: whatever was drawn last is what shows, however lazily the
// text cells reach the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/graphics.h"

using zolt::platform::Graphics;
using zolt::platform::kEgaPalette;
using zolt::platform::PngImage;
using zolt::platform::ScreenMode;

namespace {

// Builds on the source directory given at compile time, so the pictures are found from whatever
// directory the test is started in.
std::string fixture(const std::string& name) {
    return std::string(ZOLT_SOURCE_DIR) + "/tests/platform/fixtures/" + name;
}

// Text, then lines, boxes, fills and circles over it, then text again over those, then a
// scroll that carries everything up a row.
void textLineText(Graphics& g) {
    const int h = g.cellHeight();
    g.setColor(14, 1);
    g.printAt(3, 5, "Text under the lines: N0ABC>ZOLT,RELAY*:!3858.80N/07629.00W-Test Hill");
    g.setColor(10, 0);
    // Eighty characters from column 1 fill the row exactly.
    g.printAt(4, 1, std::string(80, '\xB1'));
    g.printAt(25, 1, "Hrd:KD9XYZ>XX1234:status text on the bottom row");
    g.line(0, 2 * h + 5, 639, 2 * h + 5, 12);         // through row 3
    g.line(30, h + 3, 300, 6 * h, 15);                // a diagonal over rows 2-6
    g.line(400, 0, 400, g.height() - 1, 11, 0xF0F0);  // dashed, down every row
    g.box(0, 3 * h, 639, 4 * h - 1, 13);              // a frame round row 4
    g.fillBox(100, 2 * h + 2, 140, 3 * h + 4, 4);
    g.circle(200, 3 * h, 20, 13);
    g.circle(520, 3 * h, 30, 9, 0.5, 2.8);
    g.pset(17, 2 * h + 1, 15);
    g.box(60, 5 * h + 2, 90, 6 * h + 8, 14);
    g.paint(75, 6 * h, 6, 14);
    g.setColor(15, 4);
    g.printAt(3, 10, "over");
    g.printAt(4, 70, "again");
    g.printAt(25, 30, "and row 25 once more");
    g.box(0, 24 * h, 639, 25 * h - 1, 12);
    g.setColor(7, 0);
    // Six letters from column 75 end in column 80, so the next character printed has no room left
    // in row 24.
    g.printAt(24, 75, "scroll");
    g.print("s up");  // wraps from row 24: rows 1-24 move up one
}

// Compares colours, not palette numbers, since the PNG is read back as RGB. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void expectSameAsPng(const Graphics& g, const std::string& path) {
    PngImage want;
    std::string why;
    ASSERT_TRUE(zolt::platform::readPng(path, want, why)) << why;
    ASSERT_EQ(want.width, Graphics::kWidth);
    ASSERT_EQ(want.height, g.height());
    // Counts all wrong pixels but keeps the place of the first, so a mismatch gives one message
    // instead of thousands.
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < Graphics::kWidth; ++x)
            if (kEgaPalette[g.point(x, y)] != want.at(x, y) && wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << ")";
}

TEST(TextOverGraphics, TextLineTextLooksAsItAlwaysDid) {
    for (auto [mode, name] : {std::pair{ScreenMode::Ega, "text_line_text_ega.png"},
                              std::pair{ScreenMode::Cga16, "text_line_text_cga.png"}}) {
        Graphics g;
        g.setMode(mode);
        textLineText(g);
        // Set to write the pictures afresh after a deliberate change of the drawing.
        if (std::getenv("ZOLT_WRITE_FIXTURES")) {
            // In such a run the comparison below reads the file just written, so it says nothing
            // about the earlier picture.
            std::string why;
            ASSERT_TRUE(zolt::platform::savePng(g, fixture(name), why)) << why;
        }
        expectSameAsPng(g, fixture(name));
        // Printed in row 3 and scrolled up to row 2. "over" starts in column 10, on top of
        // "under", and four blanks stand before column 5.
        EXPECT_EQ(g.textRow(2).substr(0, 12), "    Text ove");
        // Index 74 is column 75; the word moved from row 24 to row 23.
        EXPECT_EQ(g.textRow(23).substr(74), "scroll");
    }
}

// The same random drawing twice: once looking at the pixels after every step, once only at
// the end. Text drawn late must give the very same picture as text drawn at once.
TEST(TextOverGraphics, PixelsDoNotDependOnWhenTheyAreLookedAt) {
    for (auto mode : {ScreenMode::Ega, ScreenMode::Cga16, ScreenMode::Cga2}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Graphics eager, lazy;
            eager.setMode(mode);
            lazy.setMode(mode);
            // A fixed seed gives the same drawing on each run, so the seed in a failure message is
            // enough to repeat it.
            std::mt19937 rng(seed);
            auto pick = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(rng);
            };
            for (int step = 0; step < 60; ++step) {
                // All values are picked before the loop over the two screens, so both get the same
                // step. Picking inside it would give them different drawings.
                int op = pick(0, 12);
                // The ranges reach past each edge of the screen, so clipping is tried as well.
                int a = pick(-20, 660), b = pick(-20, 370), c = pick(-20, 660), d = pick(-20, 370);
                int colour = pick(0, 15);
                for (Graphics* g : {&eager, &lazy}) {
                    switch (op) {
                        case 0:
                        case 1: {
                            // For colours 0 and 8 the background equals the foreground, which
                            // gives text that cannot be seen but still covers what lies under it.
                            g->setColor(colour, (colour * 7) % 16);
                            // The remainder keeps the sign of c, so the smallest length is -20 +
                            // 21 = 1. The largest is 89 + 21 = 110, more than a row holds.
                            std::string text(static_cast<size_t>(c % 90 + 21),
                                             static_cast<char>('A' + step % 26));
                            // Rows run from -20 to 26 and columns from -20 to 81, so some
                            // positions lie outside the 25 by 80 cells.
                            g->printAt(b % 27, a % 82, text);
                            break;
                        }
                        case 2:
                            g->line(a, b, c, d, colour, step % 3 ? 0xFFFF : 0xCCCC);
                            break;
                        case 3:
                            g->line(a, b, c, b, colour);  // a solid row, as frames draw
                            break;
                        case 4:
                            g->box(a, b, c, d, colour);
                            break;
                        case 5:
                            // For negative c or d the second corner lies before the first.
                            g->fillBox(a, b, a + c % 40, b + d % 30, colour);
                            break;
                        case 6:
                            g->circle(a, b, c % 50, colour,
                                      step % 2 ? std::optional(0.3) : std::nullopt,
                                      step % 2 ? std::optional(2.0) : std::nullopt);
                            break;
                        case 7:
                            g->paint(a, b, colour, (colour + 3) % 16);
                            break;
                        case 8:
                            g->pset(a, b, colour);
                            break;
                        case 9:
                            // From column 70 only 11 of the 26 characters fit; the other 15 go on
                            // in the next row.
                            g->locate(24, 70);
                            g->print("wrapping onto the next row");
                            break;
                        case 10:
                            g->moveTo(a, b);
                            // Draws a closed box of 20 by 9 back to its start, moves 3 right and 3
                            // down without drawing, and fills from there up to the box's own
                            // colour.
                            g->draw("R20D9L20U9BF3P" + std::to_string(colour) + "," +
                                        std::to_string(colour),
                                    colour);
                            break;
                        case 11:
                            // Clears at steps 0, 17, 34 and 51 at most, so that text and shapes
                            // have time to pile up in between.
                            if (step % 17 == 0) g->cls();
                            break;
                        case 12:
                            g->box(a - 9, b - 6, a + 9, b + 6, colour);
                            // Starts in the middle of the box just drawn. The fill colour is 5
                            // further on modulo 16, so it never equals the border colour.
                            g->paintWithin(a, b, (colour + 5) % 16, colour, a - 48, b - 48, a + 48,
                                           b + 48);
                            break;
                    }
                    // The one difference between the two screens: asking for the pixels makes the
                    // eager one bring its waiting text into the picture now.
                    if (g == &eager) (void)g->pixels();
                }
                // Checks one place per step, which helps to name the step where the screens part;
                // the whole picture is compared after the last step.
                ASSERT_EQ(eager.point(a, b), lazy.point(a, b))
                    << "seed " << seed << " step " << step;
            }
            ASSERT_EQ(eager.pixels(), lazy.pixels()) << "seed " << seed;
            ASSERT_EQ(eager.textDump(), lazy.textDump()) << "seed " << seed;
        }
    }
}

// A frame round a text row is drawn in one go; it must leave the pixels its four sides drawn
// one by one leave, over settled, waiting and half-waiting rows, and under text printed later.
TEST(TextOverGraphics, AFrameRoundARowIsItsFourSides) {
    for (auto mode : {ScreenMode::Ega, ScreenMode::Cga16, ScreenMode::Cga2}) {
        Graphics framed, sides;
        framed.setMode(mode);
        sides.setMode(mode);
        const int h = framed.cellHeight();
        int colour = 9;
        for (int row : {24, 24, 1, 25, 12, 24}) {
            for (Graphics* g : {&framed, &sides}) {
                g->setColor(colour % 16, (colour + 5) % 16);
                g->printAt(row, 1 + row % 7, std::string(static_cast<size_t>(40 + row), 'W'));
                if (row == 12) (void)g->pixels();  // settled under the frame
                g->printAt(row, 79, "E");          // the sides over waiting cells
                if (row != 12) g->printAt(row, 1, "S");
                const int top = (row - 1) * h, bottom = row * h - 1;
                if (g == &framed) {
                    g->box(0, top, 639, bottom, colour);
                } else {
                    g->line(0, top, 639, top, colour);
                    g->line(639, top + 1, 639, bottom, colour);
                    g->line(638, bottom, 0, bottom, colour);
                    g->line(0, bottom - 1, 0, top + 1, colour);
                }
                if (row == 25) g->printAt(25, 30, "over the frame");
            }
            ASSERT_EQ(framed.pixels(), sides.pixels()) << "row " << row;
            colour += 3;
        }
    }
}

}  // namespace
