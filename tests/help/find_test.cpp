/*
 * Tests the search for a station by the beginning of its call, or for a grid square by its
 * bracketed name, at two levels. The table cases call findStation directly and compare its code,
 * row and index along with the screen and page it leaves behind. The FindCommand tests type the
 * same search as keystrokes, run it through keyboardStep, and judge it by the drawn rows, the list
 * cursor and the map centre. Both rely on fill to number the entries and on many to push a match
 * past the first page.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "forms/text.h"
#include "help/find_station.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

// Stations numbered 1..n in both lists unless the case says otherwise.
void fill(Station& s, const std::vector<std::string>& latest,
          const std::vector<std::string>& posits) {
    auto& t = s.tab;
    // Entries go in from slot 1, so slot 0 keeps whatever the station already had there. Slots
    // past the new count are not cleared: after a longer fill the old lines remain, and the count
    // alone excludes them.
    t.latestCount = static_cast<int>(latest.size());
    for (size_t i = 0; i < latest.size(); ++i)
        t.LatestList[i + 1] = padTo(stationKey(latest[i]) + "201200 hello", 120);
    t.positCount = static_cast<int>(posits.size());
    for (size_t i = 0; i < posits.size(); ++i)
        t.PositList[i + 1] =
            padTo(stationKey(posits[i]) + "201200 !******/3858.00N/07629.00W-", 80);
}

// Puts n - 1 filler calls, K1XX onwards, before the wanted one, so last lands at list index n.
std::vector<std::string> many(int n, const std::string& last) {
    std::vector<std::string> v;
    for (int i = 1; i < n; ++i) v.push_back("K" + std::to_string(i) + "XX");
    v.push_back(last);
    return v;
}

struct FindCase {
    const char* name;
    const char* screen;
    std::vector<std::string> latest, posits;
    const char* answer;
    // In these cases code 1 is a hit in LatestList, 2 a hit in PositList, 3 a placed station found
    // from the map, and 0 no match.
    int code, row, index;
    const char* screenAfter;
    int pageStart;  // of the list shown, -1 when none
};

// Pages start at multiples of 16 and the row is index - pageStart + 5: index 37 is on the page
// from 32, at row 10. An empty answer matches every call, so the last entry, 20, wins.
const FindCase kCases[] = {
    {"on LATEST, only in POSITS", "LSL", {"N0ABC"}, {"KD9XYZ"}, "KD9", 2, 6, 1, "POSITS", 0},
    {"on POSITS, only in LATEST", "POSITS", {"KD9XYZ"}, {"N0ABC"}, "kd9x", 1, 6, 1, "LTST", 0},
    {"on ALL, in both lists", "ALL", {"N0ABC", "KD9XYZ"}, {"KD9XYZ"}, "KD9XYZ", 1, 7, 2, "LTST", 0},
    {"the later of two wins", "LSL", {"KD9XYZ", "N0ABC", "KD9XYA"}, {}, "KD9XY", 1, 8, 3, "LSL", 0},
    {"index 37 on LATEST", "LSL", many(37, "N0ABC"), {}, "N0ABC", 1, 10, 37, "LSL", 32},
    {"index 37 on POSITS", "POSITS", {}, many(37, "N0ABC"), "N0ABC", 2, 10, 37, "POSITS", 32},
    {"on the map, placed", "MAP", {"N0ABC"}, {"N0ABC"}, "N0ABC", 3, 4, 1, "MAP", -1},
    {"on the map, heard but never placed", "MAP", {"N0ABC"}, {}, "N0ABC", 1, 6, 1, "LTST", 0},
    {"nothing matches", "LSL", {"N0ABC"}, {"N0ABC"}, "W9", 0, 4, -1, "LSL", -1},
    {"everything matches", "LSH", many(20, "N0ABC"), many(20, "N0ABC"), "", 1, 9, 20, "LSH", 16},
};

// GoogleTest finds this by the namespace of FindCase; without it a failure would print the struct
// as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, LandsOnThePageAndRowOfTheCase) {
    const auto& c = GetParam();
    TestStation t;
    Station& s = t.st();
    fill(s, c.latest, c.posits);
    s.op.currentScreen = c.screen;
    // 48 is no case's expected page start, so a search that left the page alone would fail.
    s.screens.latest.first = s.screens.posits.first = 48;  // wherever they were
    FindResult r = findStation(s, c.answer);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.index, c.index);
    EXPECT_EQ(s.op.currentScreen, c.screenAfter);
    if (c.code == 1) {
        EXPECT_EQ(s.screens.latest.first, c.pageStart);
    }
    if (c.code == 2) {
        EXPECT_EQ(s.screens.posits.first, c.pageStart);
    }
    if (c.code == 3) {
        EXPECT_EQ(s.op.lastKey, " ");
    }
    // The message is compared with W9 spelled out, so another case with code 0 must also search
    // for W9.
    if (c.code == 0) {
        EXPECT_EQ(rtrim(t.row(23)), " STATION W9 NOT FOUND!");
    }
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique, so
// two case names must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Find, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Longitudes are positive to the west. FM18 spans 38 to 39 north and 76 to 78 west, so its centre
// is 38.5, 77. That size of square widens range 16 to 64 and narrows 1024 to 512, while the
// six-character one leaves 256 as it was.
TEST(FindGrid, ASquareMovesTheMapAndTooShortATextDoesNothing) {
    struct Case {
        const char* answer;
        float range, rangeAfter;
        int code;
        float lat, lon;
    } cases[] = {
        {"[FM18", 16, 64, 4, 38.5f, 77},
        {"[fm18]", 1024, 512, 4, 38.5f, 77},
        {"[FM18LV", 256, 256, 4, 38.8958f, 77.0417f},
        {"[JO", 16, 16, 0, 0, 0},
        {"[FMX8", 16, 16, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestStation t;
        Station& s = t.st();
        s.op.viewRange = c.range;
        FindResult r = findStation(s, c.answer);
        EXPECT_EQ(r.code, c.code) << c.answer;
        EXPECT_EQ(s.op.viewRange, c.rangeAfter) << c.answer;
        EXPECT_NEAR(s.op.centerLat, c.lat, 1e-3) << c.answer;
        EXPECT_NEAR(s.op.centerLon, c.lon, 1e-3) << c.answer;
    }
}

TEST(FindCommand, TheFoundLineIsShownFramedWithTheListCursorOnIt) {
    TestStation t;
    Station& s = t.st();
    // OPERATIONS, Find, the answer.
    auto find = [&](const char* screen, const char* answer) {
        s.op.currentScreen = screen;
        // The whole dialogue is queued first, because the single keyboardStep below runs the
        // command through to the end of the answer.
        t.key("O");
        t.key("F");
        t.type(std::string(answer) + "\r");
        keyboardStep(s);
    };
    fill(s, {}, many(20, "N0ABC"));
    find("POSITS", "n0a");
    EXPECT_EQ(s.op.currentScreen, "POSITS");
    EXPECT_EQ(s.screens.posits.first, 16);
    EXPECT_EQ(t.row(10).substr(0, 5), "N0ABC");
    EXPECT_EQ(listCursorIndex(s, s.screens.posits.first), 20);
    // The frame of the found row, in yellow on its left edge.
    int h = s.gfx().cellHeight();
    // Text row 10 counts from 1, so its pixels begin at 9 * h; half a cell further down hits the
    // frame's left side, clear of its corners.
    EXPECT_EQ(s.gfx().point(0, 9 * h + h / 2), 14);

    // The empty second list sets positCount to 0, so KD9XYZ can be found only in LatestList.
    fill(s, many(5, "KD9XYZ"), {});
    find("LSL", "KD9");
    EXPECT_EQ(s.op.currentScreen, "LSL");
    EXPECT_EQ(t.row(11).substr(0, 6), "KD9XYZ");  // the own line is the first of the page
    EXPECT_EQ(listCursorIndex(s, s.screens.latest.first), 5);
}

TEST(FindCommand, TheMapMovesToTheSquareOrToTheStationFound) {
    struct Case {
        const char* screen;
        const char* answer;
        float lat, lon;  // the map centre afterwards
        int hooked;      // PositList entry under the cursor, -1 none
    } cases[] = {
        {"LSL", "[FN42", 42.5f, 71, -1},   // from a list: the map around the square
        {"MAP", "[fn42]", 42.5f, 71, -1},  // closed or not
        {"MAP", "kd9", 40.5f, 89.5f, 2},   // the station itself, by its call's beginning
        {"POSITS", "[FN", 10, 20, -1},     // too short: the view stays
        {"MAP", "W9XYZ", 10, 20, -1},      // nobody: likewise
    };
    for (const auto& c : cases) {
        TestStation t;
        Station& s = t.st();
        fill(s, {"N0ABC", "KD9XYZ"}, {"N0ABC"});
        // fill gives every station the same place, so KD9XYZ gets its own here: 4030.00N is 40.5
        // and 08930.00W is 89.5.
        s.tab.PositList[2] = padTo(stationKey("KD9XYZ") + "201200 !******/4030.00N/08930.00W-", 80);
        s.tab.positCount = 2;
        s.op.centerLat = 10;
        s.op.centerLon = 20;
        s.op.positIndex = -1;
        s.op.currentScreen = c.screen;
        t.key("O");
        t.key("F");
        t.type(std::string(c.answer) + "\r");
        keyboardStep(s);
        EXPECT_NEAR(s.op.centerLat, c.lat, 1e-3) << c.answer;
        EXPECT_NEAR(s.op.centerLon, c.lon, 1e-3) << c.answer;
        // The starting latitude 10 doubles as the mark for a view that must not move, so no case
        // may expect a real move to latitude 10.
        if (c.lat != 10) {
            EXPECT_EQ(s.op.currentScreen, "MAP") << c.answer;
            EXPECT_EQ(s.op.positIndex, c.hooked) << c.answer;
        } else {
            EXPECT_EQ(s.op.currentScreen, c.screen) << c.answer;
        }
        // A key left in the queue would be taken as the next command.
        EXPECT_FALSE(t.io().keys().hasKey()) << c.answer;
    }
}

}  // namespace
}  // namespace zolt::testing
