// The reception display on row 25: what it shows and where it leaves the cursor, which later
// notices print at.
#include <gtest/gtest.h>

#include <string>

#include "station/station.h"
#include "support/test_station.h"
#include "tnc/receive.h"

namespace zolt::testing {
namespace {

struct RxRowCase {
    int column;
    std::string text;
    std::string row;  // the whole of row 25 afterwards
    int cursorCol;
};

TEST(RxRow, ShowsTheTextFromItsColumnAndLeavesTheCursorAfterIt) {
    const std::string longText(90, 'x');
    const RxRowCase cases[] = {
        {5, "K1ABC>ZOLT:hello", "    K1ABC>ZOLT:hello" + std::string(60, ' '), 21},
        {5, longText, "    " + std::string(75, 'x') + " ", 80},
        {1, "New:", "New:" + std::string(76, '#'), 5},
        {1, longText, std::string(79, 'x') + "#", 80},
        {80, "lost", std::string(80, ' '), 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        TestStation ts;
        auto& g = ts.st().gfx();
        g.printAt(25, 1, std::string(80, '#'));
        showRxLine(ts.st(), c.column, c.text);
        EXPECT_EQ(ts.row(25), c.row);
        EXPECT_EQ(g.cursorRow(), 25);
        EXPECT_EQ(g.cursorCol(), c.cursorCol);
    }
}

}  // namespace
}  // namespace zolt::testing
