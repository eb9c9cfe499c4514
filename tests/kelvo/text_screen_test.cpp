/*
 * Checks the 25-row, 80-column text screen: scrolling within a region, delayed wrapping, control
 * characters, and saving and restoring state. Text is printed at a cursor that the region, colour
 * and locate calls influence, and the results are read back row by row.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace zolt::platform {
namespace {

TEST(TextScreen, ScrollsOnlyItsRegion) {
    TextScreen s;
    s.printAt(25, 1, "status");
    s.setRegion(1, 22);
    s.locate(1, 1);
    for (int i = 1; i <= 23; ++i) s.print("line " + std::to_string(i) + "\r");
    EXPECT_EQ(s.rowText(1).substr(0, 7), "line 3 ");
    EXPECT_EQ(s.rowText(21).substr(0, 7), "line 23");
    EXPECT_EQ(s.rowText(22).substr(0, 7), "       ");
    EXPECT_EQ(s.rowText(25).substr(0, 6), "status");
    EXPECT_EQ(s.row(), 22);
}

TEST(TextScreen, FullLastRowDoesNotScroll) {
    TextScreen s;
    s.printAt(24, 1, "keep");
    // Exactly 80 characters fill the row, but the wrap waits for the next one; wrapping at once
    // would already have moved "keep" up.
    s.printAt(25, 1, std::string(80, 'x'));
    EXPECT_EQ(s.rowText(24).substr(0, 4), "keep");
    EXPECT_EQ(s.rowText(25), std::string(80, 'x'));
    s.print("y");  // only more text wraps, and then the whole screen scrolls
    EXPECT_EQ(s.rowText(23).substr(0, 4), "keep");
}

TEST(TextScreen, ControlCharacters) {
    TextScreen s;
    s.print("abc\x1d\x1dX\r\nnext\n\x1b[2J\x07\t|");
    EXPECT_EQ(s.rowText(1).substr(0, 3), "aXc");
    EXPECT_EQ(s.rowText(2).substr(0, 4), "next");  // CR LF is one line end
    // The five glyphs fill columns 1 to 5, and the tab moves on to column 9, leaving three blanks.
    EXPECT_EQ(s.rowText(3).find("←[2J•   |"), 0u);
    s.locate(5, 1);
    s.print("\x1d");  // no further left than column 1
    EXPECT_EQ(s.col(), 1);
    for (int c = 0; c < 256; ++c) {
        std::string g = cp437Glyph(static_cast<unsigned char>(c));
        ASSERT_FALSE(g.empty());
        EXPECT_FALSE(static_cast<unsigned char>(g[0]) < 0x20) << c;
    }
}

TEST(TextScreen, SaveAndRestoreEverything) {
    TextScreen s;
    s.setColor(7, 1);
    s.printAt(3, 5, "before");
    s.setRegion(1, 22);
    s.locate(4, 9);
    // The snapshot must hold cells, colours, region and cursor together, since everything changed
    // below is expected back.
    auto saved = s.save();
    s.setColor(14, 4);
    s.fullRegion();
    s.clearAll();
    s.printAt(3, 5, "dialog");
    s.restore(saved);
    EXPECT_EQ(s.rowText(3).substr(4, 6), "before");
    EXPECT_EQ(s.cell(3, 5).bg, 1);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 9);
    EXPECT_EQ(s.regionBottom(), 22);
    EXPECT_EQ(s.foreground(), 7);
}

}  // namespace
}  // namespace zolt::platform
