/*
 * Checks the text backup of a station's lists, from the tagged lines in memory up to the files
 * saved and loaded through the prompts. Most tests fill a station with the same small set of data,
 * turn it into text with writeBackup and give the lines to readBackup on a second station, which
 * shows what a load replaces, adds or drops. Later tests go through the questions on the screen,
 * so the answer has to be typed before the call that asks. The last one saves in a child process
 * with a file size limit, to see that a broken write spares the old backup.
 */
#include "files/backup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "files/list_links.h"
#include "forms/text.h"
#include "platform/script.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

namespace fs = std::filesystem;

// Also the key to whose file it is: a load whose first "l" line matches LatestList[0] is taken as
// the station's own, otherwise the line is added as one more station heard.
const char* kOwn = "N3XYZ     201200 ZOLT 6.0 on line.";

// A station that has heard two stations, holds an uplinked object, some mail, traffic and
// three hours of HEARD counts.
void fill(Station& s) {
    // Entry 0 of LatestList and PositList is the station itself and is not counted, so a count of
    // 2 means entries 1 and 2.
    Tables& t = s.tab;
    t.LatestList[0] = padTo(kOwn, 120);
    t.PositList[0] = padTo("N3XYZ     201200 @201200/3858.80N/07628.80W-", 80);
    t.latestCount = 2;
    t.LatestList[1] = padTo("W3ADO     201130 >Club station", 120);
    t.LatestList[2] = padTo("K3ABC-9   201150 NEW", 120);
    t.positCount = 2;
    t.PositList[1] = padTo("W3ADO     201130 !******/3859.00N/07630.00W-", 80);
    // The plus in column 18 marks the uplinked object; the load tests look for it to turn into an
    // asterisk.
    t.PositList[2] = padTo("FLEAMKT   201140 +201140/3900.00N/07629.00W/Saturday", 80);
    t.allCount = 1;
    t.AllList[1] = padTo("W3ADO     201130 >Club station", 120);
    s.traffic.MailRing[1] = padTo("oldest mail", 80);
    s.traffic.MailRing[2] = padTo("newest mail", 80);
    setMailRingIndex(s, 2);
    s.traffic.outCount = 1;
    // The two blanks at the end belong to the line and must survive the trip through the file, so
    // traffic is compared without rtrim.
    s.traffic.OutgoingList[1] = "W3ADO    :hello{1  ";
    s.traffic.inCount = 1;
    s.traffic.IncomingList[1] = "W3ADO     hi back";
    t.hourCount = 3;
    // The first index is the hour slot, from 1; the second is the station's place in LatestList.
    // Place 0 holds the hours themselves, so W3ADO at place 1 has 4 in hour 13, none in hour 14
    // and 99 in hour 15.
    t.HeardLog[1][0] = 13, t.HeardLog[2][0] = 14, t.HeardLog[3][0] = 15;
    t.HeardLog[1][1] = 4, t.HeardLog[3][1] = 99;
    t.HeardLog[2][2] = 7;
    s.op.centerLat = 38.98f;
    s.op.centerLon = 76.48f;
    s.op.viewRange = 64;
}

// What the error trap printed at row 1 column 60, running on into row 2.
std::string trapText(testing::TestStation& t) {
    // The longer messages do not fit behind column 60 of an 80-column row:
    // "BAKS\FREQ5678.BK-NotFound" has 25 characters and only 21 places there.
    return t.row(1).substr(59) + t.row(2);
}

// A line end at the very end of the text adds no empty line, so the size is the number of lines
// written and back() is the last of them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

TEST(BackupFile, WritesTheTaggedLayout) {
    testing::TestStation t;
    fill(t.st());
    std::string text = writeBackup(t.st());
    auto l = linesOf(text);
    std::vector<std::string> head = {
        "c, 38.98 , 76.48 , 64 ",
        std::string("l,") + kOwn,
        "l,W3ADO     201130 >Club station",
        "l,K3ABC-9   201150 NEW",
        "p,W3ADO     201130 !******/3859.00N/07630.00W-",
        "p,FLEAMKT   201140 +201140/3900.00N/07629.00W/Saturday",
        "a,W3ADO     201130 >Club station",
    };
    // Guards the indexing below: 7 lines of head, 23 of mail, one "s", one "t" and three "h". The
    // exact count is checked at the end.
    ASSERT_GE(l.size(), head.size() + 23 + 5);
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[i], head[i]);
    // The mail ring oldest first: the slots after the newest, then up to it.
    size_t r = head.size();
    // The newest mail is in slot 2 of 23, so the walk starts at slot 3: slots 3 to 23 give 21
    // empty lines, then slots 1 and 2 follow.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(l[r + i], "r,");
    EXPECT_EQ(l[r + 21], "r,oldest mail");
    EXPECT_EQ(l[r + 22], "r,newest mail");
    size_t rest = r + 23;
    EXPECT_EQ(l[rest], "s,W3ADO    :hello{1  ");  // traffic lines as held
    EXPECT_EQ(l[rest + 1], "t,W3ADO     hi back");
    // An "h" line is a label of ten columns, the value of each hour slot, and 999 as the end mark.
    // Hours without a count are written as 0, which keeps later values in their slots.
    EXPECT_EQ(l[rest + 2], "h,TIME      , 13  14  15 , 999");
    EXPECT_EQ(l[rest + 3], "h,W3ADO     , 4  0  99 , 999");
    EXPECT_EQ(l[rest + 4], "h,K3ABC-9   , 0  7  0 , 999");
    EXPECT_EQ(l.size(), rest + 5);
    // The first line feed has a carriage return before it; linesOf strips that, so the comparisons
    // above would not notice its absence.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST(BackupFile, NegativeCentreAndNoHourSlots) {
    testing::TestStation t;
    t.st().op.centerLat = -33.5f;
    t.st().op.centerLon = -151.25f;
    t.st().op.viewRange = 0.5f;
    auto l = linesOf(writeBackup(t.st()));
    // A number has a blank in front where a minus would stand, and a fraction below one has no
    // leading zero.
    EXPECT_EQ(l[0], "c,-33.5 ,-151.25 , .5 ");
    // Without hour slots the value field is empty. Read back, such a line gives one slot holding
    // 0, as the cases for the "h" line show.
    EXPECT_EQ(l.back(), "h,TIME      ,, 999");
}

// The lists after saving a filled station and reading the file back into `into`.
void roundTrip(Station& from, Station& into, bool append = false) {
    std::string text = writeBackup(from);
    readBackup(into, linesOf(text), append);
}

TEST(BackupFile, OwnFileRestoresEveryList) {
    testing::TestStation a, b;
    fill(a.st());
    // Without this line the file would count as another station's: its traffic would be left out
    // and its own line listed as a station heard.
    b.st().tab.LatestList[0] = padTo(kOwn, 120);
    b.st().tab.latestCount = 5;  // whatever was there before goes
    roundTrip(a.st(), b.st());
    const Tables& x = a.st().tab;
    const Tables& y = b.st().tab;
    ASSERT_EQ(y.latestCount, 2);
    ASSERT_EQ(y.positCount, 2);
    ASSERT_EQ(y.allCount, 1);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(y.LatestList[i], x.LatestList[i]);
    EXPECT_EQ(y.PositList[1], x.PositList[1]);
    // A loaded object is no longer uplinked.
    EXPECT_EQ(y.PositList[2].substr(0, 17), x.PositList[2].substr(0, 17));
    EXPECT_EQ(y.PositList[2][17], '*');
    EXPECT_EQ(y.PositList[2].substr(18), x.PositList[2].substr(18));
    EXPECT_EQ(y.AllList[1], x.AllList[1]);
    // The 23 "r" lines fill slots 1 to 23 in file order. The mail moves from slots 1 and 2 to 22
    // and 23, but its order stays and the index again points at the newest.
    EXPECT_EQ(rtrim(b.st().traffic.MailRing[22]), "oldest mail");
    EXPECT_EQ(rtrim(b.st().traffic.MailRing[23]), "newest mail");
    EXPECT_EQ(mailRingIndex(b.st()), 23);
    EXPECT_EQ(b.st().traffic.outCount, 1);
    EXPECT_EQ(b.st().traffic.OutgoingList[1], "W3ADO    :hello{1  ");
    EXPECT_EQ(b.st().traffic.inCount, 1);
    EXPECT_EQ(b.st().traffic.IncomingList[1], "W3ADO     hi back");
    EXPECT_EQ(y.hourCount, 3);
    EXPECT_EQ(y.HeardLog, x.HeardLog);
    EXPECT_FLOAT_EQ(b.st().op.centerLat, 38.98f);
    EXPECT_EQ(b.st().op.viewRange, 64);
}

TEST(BackupFile, AnotherStationsFileLoadsWithoutItsTraffic) {
    testing::TestStation a, b;
    fill(a.st());
    b.st().tab.LatestList[0] = padTo("KB3OTHER  201200 ZOLT 6.0 on line.", 120);
    b.st().traffic.outCount = 1;
    b.st().traffic.OutgoingList[1] = "mine";
    roundTrip(a.st(), b.st());
    const Tables& y = b.st().tab;
    // The file's own line becomes entry 1, which moves W3ADO to 2 and K3ABC-9 to 3.
    ASSERT_EQ(y.latestCount, 3);
    EXPECT_EQ(rtrim(y.LatestList[1]), kOwn);
    EXPECT_EQ(rtrim(y.LatestList[0]), "KB3OTHER  201200 ZOLT 6.0 on line.");
    EXPECT_EQ(y.positCount, 2);
    EXPECT_EQ(rtrim(b.st().traffic.MailRing[23]), "newest mail");
    // Both traffic lists end up empty: the file's lines are not taken, and the line held before
    // the load goes too.
    EXPECT_EQ(b.st().traffic.outCount, 0);
    EXPECT_EQ(b.st().traffic.inCount, 0);
    // HEARD rows go by order: W3ADO's counts now sit with entry 1.
    EXPECT_EQ(y.HeardLog[1][1], 4);
    EXPECT_EQ(y.HeardLog[2][2], 7);
}

TEST(BackupFile, AppendAddsToTheListsAndLeavesMailAndCounts) {
    testing::TestStation a, b;
    fill(a.st());
    fill(b.st());
    // A value the file does not have: a load would put W3ADO's 4 here, so 42 shows that the counts
    // were not touched.
    b.st().tab.HeardLog[1][1] = 42;
    roundTrip(a.st(), b.st(), true);
    const Tables& y = b.st().tab;
    // Nothing is matched: the file's own line and both stations come in again.
    EXPECT_EQ(y.latestCount, 5);
    // The two stations held stay at 1 and 2, and the file's three "l" lines follow as 3 to 5.
    EXPECT_EQ(rtrim(y.LatestList[3]), kOwn);
    EXPECT_EQ(y.positCount, 4);
    EXPECT_EQ(y.PositList[4][17], '*');
    EXPECT_EQ(y.allCount, 2);
    EXPECT_EQ(y.HeardLog[1][1], 42);
    EXPECT_EQ(mailRingIndex(b.st()), 2);
    EXPECT_EQ(b.st().traffic.outCount, 1);
}

TEST(BackupFile, AppendToEmptyListsIsALoad) {
    // Each round gives one list a count of 1 and leaves the other at 0. One empty list is enough
    // to make the append a load; adding would have given that first list more than 2 entries.
    for (int which = 0; which < 2; ++which) {
        testing::TestStation a, b;
        fill(a.st());
        b.st().tab.LatestList[0] = padTo(kOwn, 120);
        (which == 0 ? b.st().tab.latestCount : b.st().tab.positCount) = 1;
        roundTrip(a.st(), b.st(), true);
        EXPECT_EQ(b.st().tab.latestCount, 2) << which;
        EXPECT_EQ(b.st().tab.positCount, 2) << which;
        EXPECT_EQ(b.st().tab.hourCount, 3) << which;
        EXPECT_EQ(mailRingIndex(b.st()), 23) << which;
    }
}

TEST(BackupFile, EachTagStopsAtItsCapacity) {
    testing::TestStation t;
    t.st().tab.LatestList[0] = padTo(kOwn, 120);
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) {
        std::string n = std::to_string(i);
        lines.push_back("l,ST" + n);
        lines.push_back("p,ST" + n);
        lines.push_back("a,ST" + n);
        lines.push_back("r,mail" + n);
        lines.push_back("s,out" + n);
        lines.push_back("t,in" + n);
    }
    // Put in front so that the file counts as the station's own; otherwise the "s" and "t" lines
    // would be dropped and ST1 would not be entry 1.
    lines.insert(lines.begin(), std::string("l,") + kOwn);
    readBackup(t.st(), lines, false);
    const Tables& y = t.st().tab;
    EXPECT_EQ(y.latestCount, 78);
    EXPECT_EQ(rtrim(y.LatestList[78]), "ST78");
    EXPECT_EQ(y.positCount, 78);
    EXPECT_EQ(y.allCount, 48);
    EXPECT_EQ(rtrim(y.AllList[48]), "ST48");
    // Mail beyond the 23rd line is dropped and does not wrap round over the first lines.
    EXPECT_EQ(mailRingIndex(t.st()), 23);
    EXPECT_EQ(rtrim(t.st().traffic.MailRing[23]), "mail23");
    // The "s" and "t" lines alternate, so after eight pairs each list holds 8. The outgoing list
    // is then full, and six more "t" lines bring the total to 22.
    EXPECT_EQ(t.st().traffic.outCount, 8);
    // Together the two traffic lists never hold more than 22 lines.
    EXPECT_EQ(t.st().traffic.inCount, 14);
}

TEST(BackupFile, HeardLinesReadTheirNumbers) {
    // A value of 990 or more ends the list, and so does the end of the line. An empty field counts
    // as 0, halves go to the even number (2.5 gives 2, 3.5 gives 4), and -40000 is held at the
    // lowest 16-bit value.
    struct Case {
        const char* line;
        int hours;
        std::vector<int> values;
    } cases[] = {
        {"h,TIME      , 13  14  15 , 999", 3, {13, 14, 15}},
        {"h,TIME      ,, 999", 1, {0}},
        {"h,TIME      ,1,,3,990", 3, {1, 0, 3}},
        {"h,TIME      , 2.5  3.5 1000", 2, {2, 4}},
        {"h,TIME      , 7  8", 2, {7, 8}},  // cut short
        {"h,TIME      ", 0, {}},
        {"h,TIME      , -40000 ,, 999", 2, {-32768, 0}},
    };
    for (const auto& c : cases) {
        testing::TestStation t;
        readBackup(t.st(), {c.line}, false);
        EXPECT_EQ(t.st().tab.hourCount, c.hours) << c.line;
        for (size_t k = 0; k < c.values.size(); ++k)
            EXPECT_EQ(t.st().tab.HeardLog[k + 1][0], c.values[k]) << c.line << " slot " << k + 1;
    }
    // 25 values at most, 22 hour slots kept.
    std::string many = "h,TIME      ,";
    for (int i = 1; i <= 30; ++i) many += " " + std::to_string(i) + " ";
    testing::TestStation t;
    readBackup(t.st(), {many}, false);
    EXPECT_EQ(t.st().tab.hourCount, 22);
    // Values 23 to 25 are stored though hourCount stops at 22, so the first index of HeardLog has
    // to reach 25.
    EXPECT_EQ(t.st().tab.HeardLog[25][0], 25);
}

TEST(BackupFile, ACommaInAHeardCallsignKeepsItsCountsInTheirSlots) {
    // A source callsign from the air may hold a comma; the label of its "h" line must not.
    testing::TestStation t;
    auto& s = t.st();
    // The "h" lines after TIME are matched by order and not by label, so the counts labelled N0ABC
    // belong to the first station listed, N0,AB.
    readBackup(
        s, {"l,N0,AB     201200 hello", "h,TIME      , 11  12 , 999", "h,N0ABC     , 4  5 , 999"},
        false);
    std::string saved = writeBackup(s);
    // The comma is written as a blank. Left in, it would end the label early and "AB" would be
    // read as the first count.
    EXPECT_NE(saved.find("\r\nh,N0 AB     , 4  5 , 999\r\n"), std::string::npos) << saved;
    testing::TestStation again;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(saved.substr(at, end - at));
    readBackup(again.st(), lines, false);
    EXPECT_EQ(again.st().tab.hourCount, 2);
    EXPECT_EQ(again.st().tab.HeardLog[1][1], 4);
    EXPECT_EQ(again.st().tab.HeardLog[2][1], 5);
}

TEST(BackupFile, DamagedLinesAreSkipped) {
    testing::TestStation t;
    // A centre line without numbers would read as range 0; starting from 64 shows that such a
    // value is not taken over.
    t.st().op.viewRange = 64;
    std::vector<std::string> lines = {
        "",
        "no comma at all",
        "x,unknown tag",
        ",empty tag",
        "c,abc",
        "l",
        "\x1a",
        std::string("l,") + std::string(500, 'Q'),
        "p,short",
        "h,K1AB      ,junk , 999",
    };
    readBackup(t.st(), lines, false);
    // Only the line of 500 letters counts, cut to the 120 columns of the list. The bare "l" has no
    // comma and adds nothing.
    EXPECT_EQ(t.st().tab.latestCount, 1);
    EXPECT_EQ(t.st().tab.LatestList[1], std::string(120, 'Q'));
    EXPECT_EQ(t.st().tab.PositList[1].size(), 80u);
    EXPECT_EQ(t.st().op.viewRange, 64);  // no range of 0 from a damaged centre line
}

// Numbers no station writes (a hand-edited 1e20) are taken at the nearest meaningful value.
TEST(BackupFile, ExtremeNumbersAreBroughtIntoRange) {
    testing::TestStation t;
    // 1e300 does not even fit a float, so the range has to be limited before it is stored as one.
    readBackup(t.st(), {"c,1e20,-1e20,1e300", "h,TIME      ,-1e20, 1e20, 5 , 999"}, false);
    EXPECT_EQ(t.st().op.centerLat, 90);
    EXPECT_EQ(t.st().op.centerLon, -180);
    EXPECT_EQ(t.st().op.viewRange, 8192);
    EXPECT_EQ(t.st().tab.HeardLog[1][0], INT16_MIN);
    EXPECT_EQ(t.st().tab.hourCount, 1);  // 1e20 is past 990: the line ends there
}

TEST(BackupFile, InDirectory) {
    struct {
        const char* name;
        const char* placed;
    } cases[] = {
        {"OLD.BK", "BAKS\\OLD.BK"},
        {"A:\\OLD.BK", "A:\\OLD.BK"},
        {"\\OLD.BK", "\\OLD.BK"},
        {".\\OLD.BK", ".\\OLD.BK"},
        {"", "BAKS\\"},
    };
    // A name that brings its own drive, root or dot path is left alone. An empty name gives the
    // directory with its backslash and no file.
    for (const auto& c : cases) EXPECT_EQ(inDirectory(c.name, "BAKS"), c.placed) << c.name;
}

TEST(BackupFile, ReloadNameAnswers) {
    struct {
        const char* typed;
        bool hf;
        const char* name;
    } cases[] = {
        {"1234", false, "FREQ1234.BK"},      {"12345", false, "12345.BK"},
        {"14105", true, "HF14105.BK"},       {"1234567", true, "1234567.BK"},
        {"b", false, "BACKUP.BK"},           {"old", false, "OLD.BK"},
        {"A:\\OLD.BK", false, "A:\\OLD.BK"}, {".X", false, ".X.BK"},
    };
    // Four digits get FREQ in front, five get HF when hfBand is set, and other digits stay as
    // typed. Names are put in capitals and get .BK unless they have an extension; the leading dot
    // of ".X" does not count as one.
    for (const auto& c : cases) {
        testing::TestStation t;
        t.st().cfg.hfBand = c.hf;
        t.type(std::string(c.typed) + "\r");
        EXPECT_EQ(askReloadName(t.st()), c.name) << c.typed;
    }
}

// The FILE Load of the answer typed.
void fileLoadOf(testing::TestStation& t, const std::string& typed, bool append = false) {
    t.type(typed + "\r");
    loadBackup(t.st(), append);
}

// A damaged backup of gigabytes (sparse here) loads what its first megabyte holds and says
// where it stopped.
TEST(BackupLoad, AHugeFileIsReadOnlyToTheLimitAndSaysSo) {
    testing::TestStation a, t;
    fill(a.st());
    t.writeFile("BAKS/BIG.BK", writeBackup(a.st()));
    // Stretches the file to 2 GB. The real lines stay at the front, so they are inside the part
    // that is read and all three stations arrive.
    std::filesystem::resize_file(t.folder() / "BAKS" / "BIG.BK", 2ull << 30);
    fileLoadOf(t, "big");
    EXPECT_EQ(t.st().tab.latestCount, 3);
    EXPECT_NE(t.row(25).find("BAKS\\BIG.BK CUT: ONLY 1 MB AND 20000 LINES ARE READ"),
              std::string::npos)
        << t.row(25);
    t.writeFile("BAKS/SMALL.BK", writeBackup(a.st()));
    fileLoadOf(t, "small");
    EXPECT_EQ(t.row(25).find("CUT:"), std::string::npos) << t.row(25);
}

TEST(BackupLoad, ListsTheFilesAndLoadsTheOneChosen) {
    testing::TestStation a, t;
    fill(a.st());
    t.writeFile("BAKS/FREQ1234.BK", writeBackup(a.st()));
    t.writeFile("BAKS/BACKUP.BK", writeBackup(a.st()));
    // Makes the file the station's own, hence 2 stations below; station u has no such line and
    // ends with 3 from the same text.
    t.st().tab.LatestList[0] = padTo(kOwn, 120);
    fileLoadOf(t, "1234");
    EXPECT_EQ(t.st().tab.latestCount, 2);
    // Loading any file but BACKUP.BK here keeps its name as the proposal for the next save and
    // turns fading off.
    EXPECT_EQ(t.st().files.reloadName, "FREQ1234.BK");
    EXPECT_FALSE(t.st().sw.fadeOn);
    EXPECT_EQ(t.st().op.errNum, 0);

    testing::TestStation u;
    u.writeFile("BAKS/BACKUP.BK", writeBackup(a.st()));
    u.writeFile("BAKS/HF7040.BK", "");
    // The list of files, read while the question waits; then the answer B.
    auto script = std::make_unique<platform::Script>();
    script->loadText("wait 1\ntextdump " + (u.folder() / "screen.txt").string() +
                     "\ntype B\nkey ENTER\n");
    u.io().setScript(std::move(script));
    loadBackup(u.st(), false);
    std::string listing = u.readFile("screen.txt");
    EXPECT_NE(listing.find("The following backup files are available."), std::string::npos);
    EXPECT_NE(listing.find("BACKUP.BK"), std::string::npos);
    EXPECT_NE(listing.find("HF7040.BK"), std::string::npos);
    EXPECT_NE(listing.find("Enter file for reload (B for BACKUP or CR for none):"),
              std::string::npos);
    EXPECT_EQ(u.st().tab.latestCount, 3);
    EXPECT_TRUE(u.st().sw.fadeOn);  // BACKUP.BK leaves fading on
    EXPECT_EQ(u.st().files.reloadName, "");
}

TEST(BackupLoad, AnEmptyAnswerAbortsAndAMissingFileChangesNothing) {
    testing::TestStation t;
    fill(t.st());
    fileLoadOf(t, "");
    EXPECT_NE(t.screen().find("load aborted... "), std::string::npos);
    EXPECT_NE(t.screen().find("ZOLT HAS RESUMED PROCESSING..."), std::string::npos);
    EXPECT_EQ(t.st().tab.latestCount, 2);

    // The name is remembered even though the file is missing, but the lists and the fading stay as
    // they were.
    fileLoadOf(t, "5678");
    EXPECT_EQ(trapText(t).substr(0, 25), "BAKS\\FREQ5678.BK-NotFound");
    EXPECT_EQ(t.st().tab.latestCount, 2);
    EXPECT_TRUE(t.st().sw.fadeOn);
    EXPECT_EQ(t.st().files.reloadName, "FREQ5678.BK");

    // A missing folder gets a different message from a missing file.
    fs::remove_all(t.folder() / "BAKS");
    fileLoadOf(t, "B");
    EXPECT_EQ(trapText(t).substr(0, 37), "ERROR! Check your ZOLT SUBDIRECTORIES");
    EXPECT_EQ(t.st().tab.positCount, 2);
}

// Saves through the prompt with the answer typed.
void saveAs(testing::TestStation& t, const std::string& typed,
            const std::string& proposed = "BACKUP.BK") {
    t.type(typed + "\r");
    saveLists(t.st(), proposed);
}

TEST(BackupSave, BackupBkWritesNoLogs) {
    testing::TestStation t;
    fill(t.st());
    // One track line to write, so that the empty HSTS folder below means the history was skipped
    // and not that there was none.
    t.st().tab.trackCount = 1;
    t.st().tab.TrackHistory[1] = t.st().tab.PositList[1];
    saveAs(t, "");
    EXPECT_EQ(t.readFile("BAKS/BACKUP.BK"), writeBackup(t.st()));
    EXPECT_TRUE(fs::is_empty(t.folder() / "HSTS"));
    EXPECT_TRUE(fs::is_empty(t.folder() / "LOGS"));
    EXPECT_EQ(t.row(24).substr(0, 23), "SAVING BACKUP=BACKUP.BK");
}

TEST(BackupSave, ANamedSaveAlsoWritesBothLogsWithLoggingOff) {
    testing::TestStation t;
    fill(t.st());
    t.st().sw.logOn = false;
    t.st().tab.trackCount = 1;
    t.st().tab.TrackHistory[1] = t.st().tab.PositList[2];
    saveAs(t, "freq1234");
    EXPECT_FALSE(t.readFile("BAKS/FREQ1234.BK").empty());
    // The name of both logs carries the day and time the station shows, or 201200 while that text
    // is still empty.
    std::string stamp = t.st().op.dayHourMin.empty() ? "201200" : t.st().op.dayHourMin;
    EXPECT_EQ(t.readFile("HSTS/TK" + stamp + ".HST"), rtrim(t.st().tab.PositList[2]) + "\r\n");
    EXPECT_EQ(t.readFile("LOGS/BL" + stamp + ".LOG"), "W3ADO     201130 >Club station\r\n");
    EXPECT_EQ(rtrim(t.row(24)), "SAVING BACKUP=FREQ1234.BK | TRACK-HISTORY=TK" + stamp +
                                    ".HST | BEACON-LOG=BL" + stamp + ".LOG");
    // The flag that overrides logOn must be down again after the save, or later logging would
    // ignore the switch.
    EXPECT_FALSE(t.st().files.forceLogs);
}

TEST(BackupSave, NoneSavesNothing) {
    testing::TestStation t;
    fill(t.st());
    saveAs(t, "none", "FREQ1234.BK");
    EXPECT_TRUE(fs::is_empty(t.folder() / "BAKS"));
    EXPECT_TRUE(fs::is_empty(t.folder() / "LOGS"));
}

TEST(BackupSave, DefaultNameIsTheReloadNameOrTheTime) {
    testing::TestStation t;
    fill(t.st());
    // An empty answer accepts the proposed name, which is built from the time as long as no file
    // has been loaded.
    t.type("\r");
    saveBackup(t.st());
    std::string stamp = t.st().op.dayHourMin.empty() ? "201200" : t.st().op.dayHourMin;
    EXPECT_TRUE(fs::exists(t.folder() / "BAKS" / ("BK" + stamp + ".BK")));
    t.st().files.reloadName = "HF14105.BK";
    t.type("\r");
    saveBackup(t.st());
    EXPECT_TRUE(fs::exists(t.folder() / "BAKS/HF14105.BK"));
}

TEST(BackupSave, AMissingFolderWritesNothing) {
    testing::TestStation t;
    fill(t.st());
    fs::remove_all(t.folder() / "BAKS");
    saveAs(t, "FREQ1234");
    EXPECT_EQ(trapText(t).substr(0, 37), "ERROR! Check your ZOLT SUBDIRECTORIES");
    EXPECT_NE(t.row(24).find("NOT SAVED!"), std::string::npos);
    // The save stops at the missing folder, so no logs are written for a backup that does not
    // exist.
    EXPECT_TRUE(fs::is_empty(t.folder() / "HSTS"));
    EXPECT_TRUE(fs::is_empty(t.folder() / "LOGS"));
}

// Runs a save in a child process whose files may grow to only 100 bytes, so that writing the
// backup fails half-way: killed by the signal when `killed`, else told by the write.
int saveInLimitedChild(testing::TestStation& t, bool killed) {
    // The child works on a copy of the station, so the parent sees only the exit status and what
    // happened to the files in the shared folder.
    pid_t pid = fork();
    if (pid == 0) {
        rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        // Past the limit the default action of SIGXFSZ ends the process in the middle of the
        // write; with the signal ignored the write returns an error, which the save can report.
        signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        saveAs(t, "");
        bool reported = t.row(24).find("NOT SAVED!") != std::string::npos && t.st().op.errNum != 0;
        // _exit runs no destructors and no exit handlers, so the child neither cleans up the
        // parent's test station nor goes on with the remaining tests.
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(BackupSave, AWriteCutShortLeavesThePreviousBackup) {
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "failed");
        testing::TestStation t;
        t.writeFile("BAKS/BACKUP.BK", "c, 1 , 2 , 64 \r\n");
        fill(t.st());
        int status = saveInLimitedChild(t, killed);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not shown";
        }
        // The old text is there byte for byte, which rules out writing the new backup straight
        // over it.
        EXPECT_EQ(t.readFile("BAKS/BACKUP.BK"), "c, 1 , 2 , 64 \r\n");
        // No half-written file may be left under a .BK name either, where the load list would
        // offer it.
        EXPECT_EQ(t.st().io.files().list("BAKS\\*.BK"), std::vector<std::string>{"BACKUP.BK"});
    }
}

}  // namespace
}  // namespace zolt
