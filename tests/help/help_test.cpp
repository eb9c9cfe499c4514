/*
 * Plays keys through the help menu, the on-screen help strip and the README viewer, and reads the
 * outcome from the text screen and the station's state. Keys and typed answers are queued before
 * the call under test, since the menus and the viewer read them while that call runs. An empty key
 * queue afterwards shows that the screen took its whole answer and left nothing for the next
 * command.
 */
#include "help/help.h"

#include <gtest/gtest.h>

#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

class Help : public ::testing::Test {
  protected:
    Station& st() { return t.st(); }
    // One key and one keyboardStep; a screen that needs further keys must have them queued with
    // t.key or t.type instead.
    void press(const std::string& key) {
        t.key(key);
        keyboardStep(st());
    }
    bool onScreen(const std::string& text) { return t.screen().find(text) != std::string::npos; }
    TestStation t;
};

struct HelpKey {
    const char* key;
    const char* screen;  // currentScreen afterwards
    const char* shows;   // a text on the screen
    const char* answer;  // what the screen waits for, if anything
};

TEST_F(Help, EveryMenuKeyOpensItsScreenAndReturns) {
    const HelpKey cases[] = {
        {"A", "AEA", "AEA TNC's are not TAPR-2 compatible.", ""},
        {"F", "README", "Enter filename (or END)", "END\r"},
        {"H", "HELP", " HELP vr 6.0 ", ""},
        {"I", "INFO", " INFORMATION ", ""},
        {"L", "LOGO", " HAM Radio Version 6.0 ", ""},
        {"M", "MORE", " ***** all times are in DATE-TIME-GROUP format", ""},
        {"N", "HELPNEW", " Hit RETURN/ENTER key to continue...", "\r"},
        {"S", "SYMBOLS", "ASCII ORDER OF", ""},
    };
    for (const auto& c : cases) {
        for (const char* opener : {"F1", "?"}) {
            // Reset before each run, so that a name left by the previous key cannot satisfy the
            // check. The station itself is shared by all the runs.
            st().op.currentScreen = "OTHR";
            t.key(opener);
            t.key(c.key);
            t.type(c.answer);
            keyboardStep(st());
            EXPECT_EQ(st().op.currentScreen, c.screen) << c.key << " after " << opener;
            EXPECT_TRUE(onScreen(c.shows)) << c.key << " after " << opener;
            EXPECT_FALSE(t.io().keys().hasKey()) << c.key;  // nothing left waiting
            EXPECT_EQ(t.row(25).find("HELPs:"), std::string::npos);
        }
    }
}

TEST_F(Help, PathAdviceComesBackWithTheControlsRow) {
    t.key("F1");
    t.key("D");
    keyboardStep(st());
    EXPECT_NE(t.row(24).find("| VIA RELAY"), std::string::npos);
    EXPECT_FALSE(t.io().keys().hasKey());
}

// An unknown key and a menu left without a key have to end alike: the screen name and the text in
// row 10 stay, and the menu's row 25 is blank again.
TEST_F(Help, OtherKeysAndNoKeyLeaveTheScreenAsItWas) {
    st().op.currentScreen = "LSL";
    st().gfx().printAt(10, 1, "kept");
    press("F1");  // nothing more: the menu closes after 20 s
    EXPECT_EQ(st().op.currentScreen, "LSL");
    t.key("F1");
    t.key("Z");
    keyboardStep(st());
    EXPECT_EQ(st().op.currentScreen, "LSL");
    EXPECT_EQ(t.row(10).substr(0, 4), "kept");
    EXPECT_EQ(t.row(25), std::string(80, ' '));
}

// The right-hand column is first shown to be blank at row 16, so the alt-A text found there later
// can only come from dxMode.
TEST_F(Help, TheKeySummaryNamesTheDxKeysInDxClusterMode) {
    press("F1");
    showKeySummary(st());
    EXPECT_EQ(t.row(4).substr(1, 12), "A - ALL BCNS");
    EXPECT_EQ(t.row(16).substr(43, 18), std::string(18, ' '));
    st().cfg.dxMode = true;
    showKeySummary(st());
    EXPECT_EQ(t.row(4).substr(1, 16), "A - ALL DX spots");
    EXPECT_EQ(t.row(6).substr(1, 19), "D - DX Message List");
    EXPECT_EQ(t.row(16).substr(43, 18), "alt-A All DX Calls");
    EXPECT_EQ(t.row(17).substr(43, 21), "alt-F Filter DX spots");
    EXPECT_EQ(t.row(1).substr(51, 8), " Memory:");
}

// helpStripIndex is the first of the three entries shown, and 0 means that the strip is off. Pages
// start at 1, 4 and so on up to 31; DOWN from 31 would give 34, past the end, and so wraps to 1.
// While the index is not 0 the arrows belong to the strip, which is why the map cursor moves only
// after ESC.
TEST_F(Help, TheStripPagesByThreeAndWraps) {
    st().op.currentScreen = "MAP";
    t.key("F1");
    t.key("O");
    keyboardStep(st());
    EXPECT_EQ(st().screens.helpStripIndex, 1);
    EXPECT_EQ(t.row(1).substr(0, 16), " ON SCREEN HELP ");
    EXPECT_EQ(t.row(3).substr(0, 16), " arrows to see  ");
    press("UP");  // from entry 1 to 31
    EXPECT_EQ(st().screens.helpStripIndex, 31);
    EXPECT_EQ(t.row(1).substr(0, 16), "TAB shows setup ");
    EXPECT_EQ(t.row(3).substr(0, 16), " F9 map all stn ");
    press("DOWN");  // and back past the end to 1
    EXPECT_EQ(st().screens.helpStripIndex, 1);
    press("DOWN");
    EXPECT_EQ(st().screens.helpStripIndex, 4);
    EXPECT_EQ(t.row(1).substr(0, 16), " A ALL BCNS/DX  ");
    // The arrows do not move the map cursor meanwhile; any other key ends the strip.
    EXPECT_EQ(st().op.cursorLat, 0);
    press("ESC");
    EXPECT_EQ(st().screens.helpStripIndex, 0);
    press("UP");
    EXPECT_GT(st().op.cursorLat, 0);
}

TEST_F(Help, TheNewUserHintSitsOnTheMap) {
    showNewUserHint(st());
    EXPECT_EQ(t.row(3).substr(50, 29), "Move cursor to your  QTH with");
    EXPECT_EQ(t.row(5).substr(50, 29), "(ctrl) PgDn. Then press I & M");
    EXPECT_EQ(t.row(19).substr(64, 15), "Use F1 for HELP");
}

// The answer is trimmed and put in upper case, and .TXT is added only where no extension was
// given: " tnc " becomes README\TNC.TXT, but a.b keeps its own. A path separator, a drive colon or
// an empty answer gives an empty name, which stands for a refusal.
TEST(ReadmeNames, ExtensionsAndFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"weather", "README\\WEATHER.TXT"},
        {"notes.doc", "README\\NOTES.DOC"},
        {"readme.dx", "README\\README.DX"},
        {"a.b", "README\\A.B"},
        {"README.MAP", "README\\README.MAP"},
        {" tnc ", "README\\TNC.TXT"},
        {"..\\CFIG59d.ZLT", ""},
        {"../x", ""},
        {"c:notes", ""},
        {"", ""},
    };
    for (const auto& [answer, name] : cases) EXPECT_EQ(readmeFileName(answer), name) << answer;
}

class Readme : public Help {
  protected:
    // The viewer on `name`, answered with `keys` after the name.
    void view(const std::string& name, const std::string& keysAfter = "") {
        // In `keysAfter` a D stands for PGDN and a v for DOWN; other characters are sent as they
        // are, such as Q to leave.
        t.type(name + "\r");
        for (char k : keysAfter) t.key(k == 'D' ? "PGDN" : k == 'v' ? "DOWN" : std::string(1, k));
        readmeViewer(st());
    }
};

TEST_F(Readme, AFileIsShownAPageAtATimeAndTheViewerReturnsAtItsEnd) {
    std::string file;
    for (int i = 1; i <= 30; ++i) file += "line " + std::to_string(i) + "\r\n";
    t.writeFile("README/WEATHER.TXT", file);
    view("weather");  // no key: the first page waits
    EXPECT_EQ(rtrim(t.row(1)), "line 1");
    EXPECT_EQ(rtrim(t.row(22)), "line 22");
    EXPECT_EQ(rtrim(t.row(23)), "");
    EXPECT_EQ(t.row(25).substr(0, 16), " F1(HELP)-FILES:");

    view("weather", "D");  // a second page: the last eight lines, and back
    EXPECT_EQ(rtrim(t.row(24)), "line 30");
    EXPECT_EQ(rtrim(t.row(1)), "line 7");
    EXPECT_FALSE(t.io().keys().hasKey());

    view("weather", "vvQ");  // two lines on, then Q
    EXPECT_EQ(rtrim(t.row(24)), "line 24");
    EXPECT_FALSE(t.io().keys().hasKey());
}

TEST_F(Readme, TheFolderIsListedAndEndReturns) {
    t.writeFile("README/README.DX", "x\r\n");
    t.writeFile("README/NOTES", "x\r\n");
    t.type("end\r");
    readmeViewer(st());
    EXPECT_TRUE(onScreen("README.DX"));
    EXPECT_TRUE(onScreen("NOTES"));
    EXPECT_TRUE(onScreen("Enter filename (or END)"));
}

TEST_F(Readme, LongLinesWrapAndBinaryFilesShowAsCharacters) {
    t.writeFile("README/LONG.TXT", std::string(1000, 'a') + "\tend\r\n");
    view("long", "D");
    EXPECT_EQ(t.row(1), std::string(80, 'a'));
    // 1000 characters fill 12 full rows and 40 of the 13th, where the tab reaches column 49.
    EXPECT_EQ(rtrim(t.row(13)), std::string(40, 'a') + "        end");

    std::string binary;
    // 37 is odd, so any 256 successive values of i give every byte once, control characters and
    // zero included.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    t.writeFile("README/BIN.DAT", binary);
    view("bin.dat", "Q");
    EXPECT_EQ(st().op.currentScreen, "README");
    EXPECT_FALSE(t.io().keys().hasKey());
}

TEST_F(Readme, AMissingFileOrAPathOutsideTheFolderIsSaid) {
    view("nope");
    // The name and message start in column 60 and are cut at the right edge: 15 characters of name
    // leave room for six of the message.
    EXPECT_EQ(t.row(1).substr(59, 21), "README\\NOPE.TXT-NotFo");
    view("..\\CFIG59d.ZLT");
    EXPECT_TRUE(onScreen("-BadName"));
}

}  // namespace
}  // namespace zolt::testing
