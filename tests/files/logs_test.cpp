/*
 * Tests the two flushes that empty a station's memory into log files: the track history into HSTS
 * and the list of all beacons into LOGS. Each test fills the tables, calls one flush, then
 * compares the file, the screen, the bell and the state left for the next flush. The logging
 * switch and the one-time force flag decide whether a file is written, while the bell and the
 * reseeding of tracks do not depend on them. A missing folder has to leave the memory or the mark
 * unchanged.
 */
#include "files/logs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "forms/text.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;

// A track memory of three moved reports and two current positions.
void fillTracks(Station& s) {
    // The three reports differ only in the last digit of the time and of the latitude, so a lost
    // or reordered line shows in the file.
    Tables& t = s.tab;
    t.trackCount = 3;
    for (int i = 1; i <= 3; ++i)
        t.TrackHistory[i] = padTo("K3ABC-9   20115" + std::to_string(i) + " @201150/3900.0" +
                                      std::to_string(i) + "N/07629.00W>",
                                  80);
    t.positCount = 2;
    t.PositList[1] = padTo("W3ADO     201130 !******/3859.00N/07630.00W-", 80);
    t.PositList[2] = padTo("K3ABC-9   201153 @201150/3900.03N/07629.00W>", 80);
}

std::string stampOf(Station& s) {
    // File names are built from the station's stamp, so the expected names come from the same
    // function instead of a fixed text.
    return fileStamp(s);
}

TEST(TrackHistory, WritesTheMemoryAndReseedsItFromThePositions) {
    testing::TestStation t;
    Station& s = t.st();
    fillTracks(s);
    flushTrackHistory(s);
    std::string name = "TK" + stampOf(s) + ".HST";
    std::string expected;
    for (int i = 1; i <= 3; ++i)
        expected += rtrim(padTo("K3ABC-9   20115" + std::to_string(i) + " @201150/3900.0" +
                                    std::to_string(i) + "N/07629.00W>",
                                80)) +
                    "\r\n";
    EXPECT_EQ(t.readFile("HSTS/" + name), expected);
    EXPECT_NE(t.screen().find(" | TRACK-HISTORY=" + name), std::string::npos);
    // Three reports go out and two positions come in, so the count falls from 3 to 2. Each new
    // track file thus begins with where every station last was.
    EXPECT_EQ(s.tab.trackCount, 2);
    EXPECT_EQ(s.tab.TrackHistory[1], s.tab.PositList[1]);
    EXPECT_EQ(s.tab.TrackHistory[2], s.tab.PositList[2]);
    EXPECT_EQ(t.speaker().tones.size(), 1u);  // the bell
}

TEST(TrackHistory, WithLoggingOffOnlyReseeds) {
    testing::TestStation t;
    Station& s = t.st();
    s.sw.logOn = false;
    fillTracks(s);
    flushTrackHistory(s);
    EXPECT_TRUE(fs::is_empty(t.folder() / "HSTS"));
    // Reseeding happens without a file as well: the three reports are given up, which keeps the
    // memory from filling while logging is off.
    EXPECT_EQ(s.tab.trackCount, 2);
    EXPECT_EQ(t.speaker().tones.size(), 1u);
}

TEST(TrackHistory, AnEmptyMemoryDoesNothing) {
    testing::TestStation t;
    // Positions are present but no tracks, so it is the track count that decides; nothing is
    // written, reseeded or sounded.
    t.st().tab.positCount = 2;
    flushTrackHistory(t.st());
    EXPECT_TRUE(fs::is_empty(t.folder() / "HSTS"));
    EXPECT_EQ(t.st().tab.trackCount, 0);
    EXPECT_TRUE(t.speaker().tones.empty());
}

TEST(TrackHistory, AMissingFolderKeepsTheMemoryForTheNextTry) {
    testing::TestStation t;
    Station& s = t.st();
    fillTracks(s);
    std::string third = s.tab.TrackHistory[3];
    fs::remove_all(t.folder() / "HSTS");
    // The force flag is set to show that it is used up even by a failed flush, while the three
    // reports stay for another try.
    s.files.forceLogs = true;
    flushTrackHistory(s);
    EXPECT_EQ((t.row(1).substr(59) + t.row(2)).substr(0, 37),
              "ERROR! Check your ZOLT SUBDIRECTORIES");
    EXPECT_EQ(s.tab.trackCount, 3);
    EXPECT_EQ(s.tab.TrackHistory[3], third);
    EXPECT_FALSE(s.files.forceLogs);
}

TEST(BeaconLog, WritesTheAllListAndMovesTheMark) {
    for (bool dx : {false, true}) {
        testing::TestStation t;
        Station& s = t.st();
        s.cfg.dxMode = dx;
        s.tab.allCount = 3;
        for (int i = 1; i <= 3; ++i)
            s.tab.AllList[i] =
                padTo("W3ADO     20113" + std::to_string(i) + " text " + std::to_string(i), 120);
        flushBeaconLog(s);
        std::string name = (dx ? "DX" : "BL") + stampOf(s) + ".LOG";
        EXPECT_EQ(
            t.readFile("LOGS/" + name),
            "W3ADO     201131 text 1\r\nW3ADO     201132 text 2\r\nW3ADO     201133 text 3\r\n");
        EXPECT_NE(t.screen().find(" | BEACON-LOG=" + name), std::string::npos);
        // With three entries the mark is entry 2, the one before the last, and not the newest.
        EXPECT_EQ(s.tab.logMark, s.tab.AllList[2]);
        EXPECT_EQ(t.speaker().tones.size(), 1u);
    }
}

TEST(BeaconLog, LoggingOffWritesNothingUnlessForced) {
    testing::TestStation t;
    Station& s = t.st();
    s.sw.logOn = false;
    s.tab.allCount = 1;
    s.tab.AllList[1] = padTo("W3ADO     201131 text", 120);
    flushBeaconLog(s);
    EXPECT_TRUE(fs::is_empty(t.folder() / "LOGS"));
    EXPECT_TRUE(s.tab.logMark.empty());
    EXPECT_EQ(t.speaker().tones.size(), 1u);  // the bell sounds all the same

    s.files.forceLogs = true;
    flushBeaconLog(s);
    EXPECT_FALSE(fs::is_empty(t.folder() / "LOGS"));
    EXPECT_FALSE(s.files.forceLogs);
    // A missing folder leaves the mark where it was.
    testing::TestStation u;
    u.st().tab.allCount = 1;
    fs::remove_all(u.folder() / "LOGS");
    flushBeaconLog(u.st());
    EXPECT_TRUE(u.st().tab.logMark.empty());
    EXPECT_EQ((u.row(1).substr(59) + u.row(2)).substr(0, 37),
              "ERROR! Check your ZOLT SUBDIRECTORIES");
}

TEST(BeaconLog, QuietSilencesTheBell) {
    testing::TestStation t;
    t.st().cfg.quiet = true;
    // One entry is enough to sound the bell, as the test above shows, so silence here comes from
    // the quiet setting.
    t.st().tab.allCount = 1;
    flushBeaconLog(t.st());
    EXPECT_TRUE(t.speaker().tones.empty());
}

}  // namespace
}  // namespace zolt
