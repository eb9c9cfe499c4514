#include "symbols/symbol_menus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "forms/text.h"
#include "map/map_fixture.h"
#include "symbols/symbols.h"

namespace zolt::testing {
namespace {

class SymbolMenus : public MapFixture {
  protected:
    std::string choose(const std::vector<std::string>& keys, std::string_view start = {}) {
        for (const auto& k : keys) t.key(k);
        return selectSymbol(s, start);
    }
};

TEST_F(SymbolMenus, KeysLeadToTheirCodes) {
    struct Case {
        std::vector<std::string> keys;
        std::string code;
    } cases[] = {
        {{"M", "V", "L", "C"}, "C"},  // vehicle letter C
        {{"W", "S", "T"}, "T"},       // thunderstorm
        {{"W", "S", "Z"}, "."},       // no Z among the storms: the Weather table's code stays
        {{"W", "ENTER"}, "W"},        // the top menu's own code
        {{"O", "7"}, "7"},
        {{"O", "A"}, "l"},
        {{"D"}, "\\"},
        {{"F"}, ":"},
        {{"L"}, "L"},
        {{"S", "Y"}, "y"},
        {{"P", "D"}, "#"},
        {{"P", "X"}, "%"},
        {{"M", "A"}, "'"},
        {{"M", "V", "T"}, "k"},
        {{"M", "V", "L", "ENTER"}, "."},  // LETTERS chosen, no letter: the Vehicles code
        {{"W", "R"}, "\""},
        {{"w", "s", "h"}, "@"},  // keys in any case
        {{"Q"}, ""},             // not a top key
        {{"ENTER"}, ""},
    };
    for (const auto& c : cases) {
        std::string seq;
        for (const auto& k : c.keys) seq += k + " ";
        EXPECT_EQ(choose(c.keys), c.code) << seq;
        EXPECT_EQ(t.row(25), std::string(80, ' ')) << seq;  // every menu clears its row
    }
}

TEST_F(SymbolMenus, ResultStartsFromTheGivenCode) {
    EXPECT_EQ(choose({"Q"}, ">"), ">");  // an unlisted top key keeps it
    EXPECT_EQ(choose({"O", "Y"}, ">"), ".");
    EXPECT_EQ(choose({"ENTER"}, ">"), "");  // no answer at all: nothing chosen
}

TEST_F(SymbolMenus, MenuShowsItsPromptAndTimesOut) {
    t.key("W");
    double start = s.now();
    // The Weather menu is left alone: after 20 s it closes, and W stays.
    EXPECT_EQ(selectSymbol(s), "W");
    EXPECT_NEAR(s.now() - start, 20, 1);
    EXPECT_EQ(s.op.lastKey, "");
    start = s.now();
    EXPECT_EQ(selectSymbol(s), "");
    EXPECT_NEAR(s.now() - start, 20, 1);
}

TEST_F(SymbolMenus, EveryCodeOfTheMenusHasAPicture) {
    // Each menu key through every menu, the codes collected.
    std::set<char> codes;
    const std::vector<std::vector<std::string>> paths = {
        {"S"}, {"O"}, {"P"}, {"M"}, {"M", "V"}, {"M", "V", "L"}, {"W"}, {"W", "S"}, {}};
    const char* keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$";
    for (const auto& path : paths) {
        for (const char* k = keys; *k; ++k) {
            std::vector<std::string> seq = path;
            seq.push_back(std::string(1, *k));
            if (path.empty() && std::string("MOPSW").find(*k) != std::string::npos) continue;
            std::string code = choose(seq);
            if (!code.empty()) codes.insert(code[0]);
            s.io.keys().clear();
        }
    }
    EXPECT_EQ(codes.size(), 81u);  // every code the tables name, the filter L among them
    s.op.viewRange = 64;           // IOTA shows from range 8 on
    for (char c : codes) {
        if (c == 'L') continue;  // the "latest" display filter, not a symbol
        s.gfx().cls();
        drawSymbol(s, c, 320, 175, 14, 0, 300, 160);
        int lit = 0;
        for (int y = 0; y < s.gfx().height(); ++y)
            for (int x = 0; x < 640; ++x) lit += s.gfx().point(x, y) != 0;
        EXPECT_GT(lit, 1) << "code " << c << " draws only its centre";
    }
}

TEST_F(SymbolMenus, JustOneSymbolFiltersTheMapAndThePositions) {
    writeMapSet();
    loadMapList(s, false);
    view(40, 75, 16);
    selectMap(s);
    s.tab.PositList[0] = positAt("N0ABC", 40.01, 75.01, '-');
    addPosit(positAt("KD9XYZ", 40.02, 75.02, '>'));
    addPosit(positAt("N0CAR", 40.03, 75.03, '>'));
    addPosit(positAt("N0WX", 40.04, 75.04, '_'));
    t.key("J");
    t.key("M");
    t.key("V");
    t.key("C");  // Car
    keyboardStep(s);
    EXPECT_FALSE(s.map.showAll);
    EXPECT_EQ(s.map.symbolFilter, ">");
    EXPECT_EQ(s.op.currentScreen, "MAP");
    EXPECT_EQ(t.row(1).substr(17, 27), "Displaying Just     Symbols");
    std::string screen = t.screen();
    EXPECT_NE(screen.find("KD9XYZ"), std::string::npos);
    EXPECT_NE(screen.find("N0CAR"), std::string::npos);
    EXPECT_EQ(screen.find("N0WX"), std::string::npos);

    t.key("P");
    keyboardStep(s);
    EXPECT_TRUE(s.map.showAll);  // the list screens show everything again
    t.key("J");
    t.key("W");
    t.key("W");  // Wx-rept
    keyboardStep(s);
    EXPECT_EQ(rtrim(t.row(6)).substr(0, 4), "N0WX");
    EXPECT_EQ(rtrim(t.row(7)), "");

    // No answer: the filter stays off.
    t.key("M");
    keyboardStep(s);  // the map menu, left alone
    s.map.showAll = true;
    t.key("J");
    keyboardStep(s);
    EXPECT_TRUE(s.map.showAll);
}

}  // namespace
}  // namespace zolt::testing
