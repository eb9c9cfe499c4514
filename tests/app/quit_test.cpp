#include <gtest/gtest.h>

#include <filesystem>

#include "app/keyboard.h"
#include "forms/text.h"
#include "map/maplist.h"
#include "platform/program_exit.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;

// A station with something in every list a quit must keep.
struct QuitStation {
    QuitStation() {
        t.com1().open(9600);
        auto& tab = t.st().tab;
        tab.PositList[0] = padTo("N1AAA     201200 3858.80N 07628.80W", 80);
        tab.LatestList[0] = padTo("N1AAA     201200 @201200/ZOLT on line.", 120);
        tab.latestCount = 1;
        tab.LatestList[1] = padTo("W3XYZ     201159 >hello", 120);
        tab.allCount = 1;
        tab.AllList[1] = padTo("W3XYZ     201159 >hello", 120);
        auto& tr = t.st().traffic;
        tr.outCount = 1;
        tr.OutgoingList[1] = "W3XYZ    *ACK* there{4";
        tr.inCount = 1;
        tr.IncomingList[1] = "W3XYZ    :hi{2";
    }
    // Q, the confirming key, then the answers to the file-name and the beacon questions.
    // Returns whether the program ended, with status 0.
    bool quit(const std::string& confirm, const std::string& beacon, const std::string& name) {
        t.key("Q");
        t.type(confirm);
        t.type(name);
        t.key("ENTER");
        t.type(beacon);
        t.key("ENTER");
        try {
            keyboardStep(t.st());
        } catch (const platform::ProgramExit& e) {
            EXPECT_EQ(e.status, 0);
            return true;
        }
        return false;
    }
    bool empty(const char* dir) { return fs::is_empty(t.folder() / dir); }
    testing::TestStation t;
};

class Quit : public ::testing::Test, public QuitStation {};

TEST_F(Quit, QuittingSavesTheListsToBackupBk) {
    struct Case {
        const char* beacon;
        const char* name;
        const char* file;  // "" when nothing is saved
        bool logs;
        const char* beaconCommand;
    } cases[] = {
        {"", "", "BAKS/BACKUP.BK", false, "B E 120\r"},
        {"0", "", "BAKS/BACKUP.BK", false, "B E 0\r"},
        {"", "none", "", false, "B E 120\r"},
        {"", "freq1", "BAKS/FREQ1.BK", true, "B E 120\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("beacon '") + c.beacon + "' name '" + c.name + "'");
        QuitStation q;
        EXPECT_TRUE(q.quit("q", c.beacon, c.name));
        EXPECT_EQ(q.t.com1().written().find(c.beaconCommand) != std::string::npos, true);
        if (*c.file == 0) {
            EXPECT_TRUE(q.empty("BAKS"));
        } else {
            std::string bk = q.t.readFile(c.file);
            EXPECT_NE(bk.find("l,N1AAA     201200 @201200/ZOLT on line.\r\n"), std::string::npos);
            EXPECT_NE(bk.find("\r\nl,W3XYZ     201159 >hello\r\n"), std::string::npos);
            EXPECT_NE(bk.find("\r\na,W3XYZ     201159 >hello\r\n"), std::string::npos);
            EXPECT_NE(bk.find("\r\ns,W3XYZ    *ACK* there{4\r\n"), std::string::npos);
            EXPECT_NE(bk.find("\r\nt,W3XYZ    :hi{2\r\n"), std::string::npos);
        }
        // Only a backup under another name brings the beacon log with it.
        EXPECT_EQ(q.empty("LOGS"), !c.logs);
    }
}

TEST_F(Quit, TheTncGetsTheOperatorsSettingsBack) {
    t.writeFile("RESTORE.TNC", "saved by the operator\r\nECHO ON\r\nMCOM ON\r\n");
    ASSERT_TRUE(quit("Q", "", ""));
    std::string sent = t.com1().written();
    size_t ctrlC = sent.find('\x03');
    ASSERT_NE(ctrlC, std::string::npos);
    size_t echo = sent.find("ECHO ON\r", ctrlC);
    size_t mcom = sent.find("MCOM ON\r", ctrlC);
    EXPECT_LT(sent.find("B E 120\r", ctrlC), echo);
    EXPECT_LT(echo, mcom);
    EXPECT_NE(sent.find("AUTOLF ON\r\n", mcom), std::string::npos);
    // The first line of the file is its title, not a command.
    EXPECT_EQ(sent.find("saved by"), std::string::npos);
}

TEST_F(Quit, AnyOtherKeyGoesBackWithNothingSavedOrSent) {
    EXPECT_FALSE(quit("x", "", ""));
    EXPECT_TRUE(empty("BAKS"));
    EXPECT_EQ(t.com1().written(), "");
    EXPECT_EQ(rtrim(t.row(23)), "Enter next ZOLT command...");
}

// Going back leaves nothing of the quit text: the screen that was shown comes back whole.
TEST_F(Quit, GoingBackRedrawsTheScreenThatWasShown) {
    struct Case {
        const char* show;    // key that shows the screen before Q
        const char* screen;  // currentScreen afterwards
        int row;             // a row that must read as the screen draws it
    } cases[] = {{"L", "LSL", 7}, {"P", "POSITS", 4}, {"A", "ALL", 4}, {" ", "MAP", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QuitStation q;
        q.t.writeFile("MAPLIST.ZLT", "39\n76\n64\n0\n* BEGIN *\nWORLD.MAP,0,0,16000\n");
        q.t.writeFile("MAPS/WORLD.MAP", "0\n0\n1\n0\n0\n0\n0\nend\n0,0,12\n10,10\n");
        loadMapList(q.t.st());
        q.t.key(c.show);
        keyboardStep(q.t.st());
        std::string shown = q.t.row(c.row);
        EXPECT_FALSE(q.quit("\r", "", ""));
        EXPECT_EQ(q.t.st().op.currentScreen, c.screen);
        EXPECT_EQ(q.t.row(c.row), shown);
        EXPECT_EQ(q.t.screen().find("Hit RETURN"), std::string::npos);
        EXPECT_EQ(q.t.screen().find("BKddhhmm"), std::string::npos);
    }
}

// Ending after a failed save would lose every list: the station stays up, its TNC untouched.
TEST_F(Quit, AFailedSaveKeepsTheStationRunning) {
    fs::remove_all(t.folder() / "BAKS");
    t.key("Q");
    t.key("Q");
    t.key("ENTER");  // the name; the beacon question must not come
    keyboardStep(t.st());
    EXPECT_EQ(t.row(1).substr(59), "ERROR! Check your ZOL");
    EXPECT_EQ(rtrim(t.row(23)), "Enter next ZOLT command...");
    EXPECT_EQ(t.com1().written(), "");
    EXPECT_EQ(t.st().traffic.outCount, 1);

    // With the folder back, quitting again saves and ends.
    fs::create_directory(t.folder() / "BAKS");
    t.st().op.errNum = 0;
    EXPECT_TRUE(quit("Q", "", ""));
    EXPECT_NE(t.readFile("BAKS/BACKUP.BK").find("s,W3XYZ    *ACK* there{4"), std::string::npos);
}

}  // namespace
}  // namespace zolt
