// Storing a position: the filter decides from the numbers kept beside the old line, and must
// decide as the texts of the two lines do, whatever they hold and however the old line was
// written.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "forms/text.h"
#include "station/posit_numbers.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/positions.h"

namespace zolt::testing {
namespace {

TEST(StorePosition, TheFilterOfTheKeptNumbersIsTheFilterOfTheTexts) {
    TestStation ts;
    Station& s = ts.st();
    std::mt19937 rng(21);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string base = "X1ZQ      201200 @201655z3850.10N/07620.10W>088/036 Mobile";
    // A line near the base one: digits moved by a little or a lot, now and then a column
    // that is no digit, another symbol, or the line cut short.
    auto nearBase = [&] {
        std::string l = base;
        // Mostly the last digits, so that both sides of either threshold come up.
        for (int col : {32, 42}) l[static_cast<size_t>(col - 1)] = static_cast<char>('0' + pick(0, 9));
        for (int col : {29, 31, 39, 41, 28, 38})
            if (pick(0, 15) == 0) l[static_cast<size_t>(col - 1)] = static_cast<char>('0' + pick(0, 9));
        if (pick(0, 9) == 0) l[static_cast<size_t>(pick(26, 42) - 1)] = " .-xE%&"[pick(0, 6)];
        if (pick(0, 5) == 0) l[43] = "_\\>/"[pick(0, 3)];
        if (pick(0, 12) == 0) l.resize(static_cast<size_t>(pick(20, 50)));
        return l;
    };
    int moved = 0, still = 0;
    for (int n = 0; n < 4000; ++n) {
        s.sw.fineFilter = pick(0, 1);
        std::string old = padTo(nearBase(), kPositLen);
        s.tab.positCount = 1;
        if (pick(0, 3) == 0) {
            s.tab.PositList[1] = old;  // written in place: the kept numbers are stale
        } else {
            s.tab.PositList.set(1, old);
            notePositLine(s.tab, 1);
        }
        std::string line = nearBase();
        bool want = positionMoved(s, line, old);
        bool corrupt = std::string_view(line).substr(17, 26).find_first_of("%&") != std::string::npos;
        s.tnc.pendingPositLine = line;
        s.op.positIndex = 1;
        s.op.alarmIndex = 1;
        s.op.alarmFired = false;
        s.tab.trackCount = 5;
        storePosition(s);
        ASSERT_EQ(s.op.alarmFired, want) << "old " << old << "\nnew " << line;
        ASSERT_EQ(s.tab.trackCount, corrupt || !want ? 5 : 6) << "old " << old << "\nnew " << line;
        ASSERT_EQ(s.tab.PositList.line(1), corrupt ? old : padTo(line, kPositLen));
        if (!corrupt) {
            ASSERT_TRUE(keptPositNumbers(s.tab, 1).readFrom(s.tab.PositList.line(1)));
        }
        (want ? moved : still)++;
    }
    // Both answers were asked for often.
    EXPECT_GT(moved, 200);
    EXPECT_GT(still, 200);
}

}  // namespace
}  // namespace zolt::testing
