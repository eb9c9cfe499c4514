/*
 * Drives a weather node through whole sessions on a fake platform and judges it by what it leaves
 * behind: log bytes, text files, screen rows, TNC output and state. Keys, TNC text and station
 * records are queued first and take effect only when startUp, pass or runFor runs, so the order
 * queue, run, check matters. With the default start at 12:07:40 the first cycle falls at 12:10:20
 * and later ones follow 300 s apart. The size of WX.LOG tells which record a cycle wrote: 14 bytes
 * for a full one, fewer for a partial one. NodeTnc tests begin with a started node and an emptied
 * TNC output.
 */
#include "kelvo/node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kelvo/node_fixture.h"
#include "platform/program_exit.h"

namespace zolt::kelvo {
namespace {

using testing::NodeFixture;

// Numbers in a record are hexadecimal. After the direction character A come 08 for 8 mph, 7E =
// 126, less the configured offset of 56, for 70 F, then 0012 = 18 and 0003 = 3 in tenths of an
// inch.
const std::string kRecord = "\n*A087E00120003\r";  // SW 8 mph, 70 F, 1.8 in month, .3 in day

// Runs passes until the log file reaches `size` bytes; the clock reading then, or -1.
double runUntilLogSize(NodeFixture& f, size_t size, double limit) {
    // The limit is measured in wallTime because now() is the time of day and starts again at
    // midnight, which one caller crosses.
    double start = f.clock().wallTime();
    while (f.clock().wallTime() - start < limit) {
        if (f.readFile("WX.LOG").size() >= size) return f.clock().now();
        f.node().pass();
    }
    // Callers that don't use the time still assert a result above 0, so a timeout fails there and
    // not later on a log that is too short.
    return -1;
}

// The expected lengths equal the whole minutes to the next multiple of five, in seconds, less half
// the seconds already gone. For 7:40 that is 3 x 60 - 20 = 160, for 15:30 it is 5 x 60 - 15 = 285.
TEST(NodeStart, FirstCycleFallsNearTheNextFiveMinutes) {
    struct Case {
        int minute;
        double second;
        int length;
    };
    // Two cases end in a half and pin the rounding to even: 0:01 gives 299.5 and becomes 300, 4:59
    // gives 30.5 and becomes 30.
    const Case cases[] = {{7, 40, 160}, {3, 0, 120}, {15, 30, 285},
                          {59, 59, 30}, {0, 1, 300}, {4, 59, 30}};  // 30.5 goes to the even 30
    for (const auto& c : cases)
        EXPECT_EQ(Node::firstCycleLength(c.minute, c.second), c.length)
            << c.minute << ":" << c.second;
}

// The start-up reading must write a 14-byte record at once, before any cycle. The first cycle then
// comes 160 s after 12:07:40, at 12:10:20.
TEST(NodeStart, StartsLogsAFullRecordAndCyclesOnTheClock) {
    NodeFixture f;  // 2026-12-20 12:07:40
    f.node().startUp();
    EXPECT_EQ(f.st().cycleLength, 160);
    EXPECT_NE(f.row(23).find("▄▄▄▄"), std::string::npos);
    EXPECT_EQ(f.row(24).substr(0, 20), "  BEACON OFF        ");
    EXPECT_EQ(f.row(24).substr(35, 10), "UPDATE  ON");
    EXPECT_EQ(f.row(24).substr(67, 10), "Wx Svc  ON");
    EXPECT_EQ(f.row(25).substr(0, 18), "TAREN Wx Node 4.5e");

    std::string log = f.readFile("WX.LOG");
    ASSERT_EQ(log.size(), 14u);
    // The cast matters where char is signed: 240 would otherwise read as -16.
    EXPECT_EQ(static_cast<unsigned char>(log[0]), 240);
    EXPECT_EQ(static_cast<unsigned char>(log[3]), 20);   // December: the day alone
    EXPECT_EQ(static_cast<unsigned char>(log[4]), 113);  // 2 x 2026 - 3940 + 1
    EXPECT_EQ(log[5], 5);
    // Direction SW is stored as 10, 8 x 1.55 = 12.4 as 12 (0x0c) and 72 + 56 = 128 as 0x80. The
    // length of 4 is given because the last byte is NUL and would end a plain literal.
    EXPECT_EQ(log.substr(10), std::string("\x0a\x0c\x80\x00", 4));  // SW, 8 x 1.55, 72 + 56

    double first = runUntilLogSize(f, 15, 400);
    EXPECT_NEAR(first, 12 * 3600 + 10 * 60 + 20, 0.5);
    // A cycle with unchanged weather adds a single zero byte, which is why the log is awaited at
    // 15 and then 16 bytes.
    EXPECT_EQ(f.readFile("WX.LOG")[14], 0);  // nothing changed since the start-up reading
    double second = runUntilLogSize(f, 16, 400);
    EXPECT_NEAR(second - first, 300, 1);
}

TEST(NodeStart, TemporariesOfAnUnfinishedSaveAreRemoved) {
    NodeFixture f;
    f.writeFile("WX.DAT.tmp4711", "half");
    f.writeFile("WX.CFG.tmp7", "half");
    f.writeFile("NOTES.tmp", "kept");
    f.node().startUp();
    EXPECT_FALSE(std::filesystem::exists(f.folder() / "WX.DAT.tmp4711"));
    EXPECT_FALSE(std::filesystem::exists(f.folder() / "WX.CFG.tmp7"));
    EXPECT_EQ(f.readFile("NOTES.tmp"), "kept");
}

// Links planted under temporary names, dangling ones too, go at start; what they point to
// stays as it was.
TEST(NodeStart, PlantedTemporaryLinksAreRemovedAtStart) {
    namespace fs = std::filesystem;
    NodeFixture f;
    fs::create_directory(f.folder() / "elsewhere");
    f.writeFile("elsewhere/target", "keep");
    fs::create_symlink(f.folder() / "elsewhere" / "target", f.folder() / "WX.DAT.tmp123");
    fs::create_symlink(f.folder() / "elsewhere" / "gone", f.folder() / "WX.CFG.tmp-a1B2c3D4");
    f.node().startUp();
    // symlink_status looks at the link itself. A plain exists follows it and would report the
    // dangling link as absent even if it were still in the folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.folder() / "WX.DAT.tmp123")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.folder() / "WX.CFG.tmp-a1B2c3D4")));
    EXPECT_EQ(f.readFile("elsewhere/target"), "keep");
    // Nothing may have been written through the dangling link, which would have created its
    // target.
    EXPECT_FALSE(fs::exists(f.folder() / "elsewhere" / "gone"));
}

// The scripted station opens but stays silent, so startUp gives up after 20 s of program time and
// leaves by throwing ProgramExit.
TEST(NodeStart, NoStationDataEndsTheProgram) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    double start = f.clock().wallTime();
    try {
        f.node().startUp();
        FAIL() << "started without a weather station";
    } catch (const platform::ProgramExit& e) {
        EXPECT_EQ(e.message, "No data at COM2 (scripted)");
    }
    EXPECT_NEAR(f.clock().wallTime() - start, 20, 0.2);
}

// Unlike a silent station, this one can't even be opened. The exit message therefore carries the
// reason as well, and the node keeps trying to open the port during the wait.
TEST(NodeLinks, AMissingWeatherStationIsReportedAndLookedForUntilTheWaitEnds) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    std::vector<std::string> reports;
    f.io().onReport = [&](const std::string& r) { reports.push_back(r); };
    f.station().openFails = true;
    f.station().setTimeSource([&] { return f.clock().wallTime(); });
    try {
        f.node().startUp();
        FAIL() << "started without a weather station";
    } catch (const platform::ProgramExit& e) {
        EXPECT_EQ(e.message, "No data at COM2 (scripted: no such device)");
    }
    // There is one report for five failed opens: retries that fail the same way stay quiet.
    EXPECT_EQ(reports, std::vector<std::string>{"kelvo: weather station not reachable (COM2 "
                                                "scripted: no such device); trying again"});
    EXPECT_NE(f.screen().textDump().find("** weather station not reachable (COM2 scripted: no "
                                         "such device)"),
              std::string::npos);
    // The gaps between tries double: 1, 2, 4 and 8 s. A further gap of 16 s would end at 31 s,
    // after the 20 s wait is over.
    EXPECT_EQ(f.station().opens, 5);  // at start, then after 1, 3, 7 and 15 s
}

// A missing TNC, unlike a missing weather station, doesn't stop the start. One fixture goes
// through three states in turn: never reachable, restored, then lost while in use, and the count
// of reports shows that only changes are announced.
TEST(NodeLinks, AMissingTncIsReportedAndTheNodeCarriesOnUntilItComesBack) {
    NodeFixture f;
    std::vector<std::string> reports;
    f.io().onReport = [&](const std::string& r) { reports.push_back(r); };
    f.tnc().openFails = true;
    f.tnc().setTimeSource([&] { return f.clock().wallTime(); });
    f.node().startUp();
    EXPECT_EQ(reports,
              std::vector<std::string>{
                  "kelvo: TNC not reachable (COM1 scripted: no such device); trying again"});
    f.node().runFor(120);
    // Two minutes without the TNC add no further report.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_NE(f.screen().textDump().find("** TNC not reachable (COM1 scripted: no such device)"),
              std::string::npos);

    f.tnc().openFails = false;
    f.node().runFor(31);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], "kelvo: TNC link restored (COM1 scripted)");
    EXPECT_NE(f.screen().textDump().find("** TNC link restored (COM1 scripted)"),
              std::string::npos);
    // The restored link must carry data again, not just be reported, so a beacon is sent over it.
    f.key("ALT-T");
    EXPECT_EQ(f.tncReply().substr(0, 2), "K\r");

    // This breaks a link that is already open, while openFails stays false, so the node can open
    // the port again within the next 2.5 s.
    f.tnc().linkFails = true;
    f.node().runFor(0.5);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], "kelvo: TNC link lost (COM1 scripted: device gone); trying again");
    f.node().runFor(2);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(f.tnc().link(), platform::SerialPort::Link::Up);
}

TEST(NodeStart, AsksTheSetUpQuestionsWhenWxCfgIsMissing) {
    NodeFixture::Options o;
    o.config = "";
    NodeFixture f(o);
    // Port 3 and 300 baud are asked again; 4903.5N is refused; empty answers take defaults.
    f.type("3\r1\r300\r1200\r4903.5N\r4903.50N\r\rx\r\r7\rweather.dat\r\r");
    f.node().startUp();
    // The answer 7 ends up as status mode 2, the typed .dat is replaced by .LOG, and the last
    // empty answer accepts the set-up.
    EXPECT_EQ(f.readFile("WX.CFG"),
              "\"COM1\",\"1200\",\"4903.50N\",\"00000.00W\",56,2,\"weather.LOG\"\r\n");
    EXPECT_EQ(f.node().config().logFileName, "weather.LOG");
    // The start-up record goes to the file named in the answers, not to WX.LOG.
    EXPECT_EQ(f.readFile("weather.LOG").size(), 14u);
}

TEST(NodeStart, AnsweringNoAsksEverythingAgain) {
    NodeFixture::Options o;
    o.config = "";
    NodeFixture f(o);
    // The first round is complete and valid, and its closing n must discard it: COM2, 9600 and
    // mode 0 don't appear in the file written after the second round.
    f.type("2\r9600\r\r\r\r0\r\rn\r");
    f.type("1\r2400\r5000.00S\r00100.00E\r60\r-1\rlog\rY\r");
    f.node().startUp();
    EXPECT_EQ(f.readFile("WX.CFG"),
              "\"COM1\",\"2400\",\"5000.00S\",\"00100.00E\",60,-1,\"log.LOG\"\r\n");
}

// A WX.CFG that exists but can't be used must not lead to the set-up questions. The program ends,
// and the message names the file so that the user knows what to mend.
TEST(NodeStart, DamagedConfigEndsWithAMessage) {
    NodeFixture::Options o;
    o.config = "\"COM7\",\"1200\"\r\n";
    NodeFixture f(o);
    try {
        f.node().startUp();
        FAIL();
    } catch (const platform::ProgramExit& e) {
        EXPECT_NE(e.message.find("WX.CFG"), std::string::npos);
    }
}

TEST(NodeStart, StoredExtremesAreUsedOnlyForToday) {
    // The fixture is built inside the loop, so the second date starts in a fresh folder without
    // the WX.DAT of the first.
    for (const char* date : {"12-20-2026", "12-19-2026"}) {
        NodeFixture f;
        f.writeFile("WX.DAT",
                    "\"Date    WnSpeed  WinTime  WinDir  HiTemp  HiTime LoTemp LoTime\"\r\n"
                    "\"" +
                        std::string(date) +
                        "\",30,\"09:00:00\",\" N \",91,\"11:00:00\",55,\"04:00:00\"\r\n");
        f.node().startUp();
        const DailyExtremes& x = f.st().extremes;
        EXPECT_EQ(x.extremesDate, "12-20-2026");
        // The stored values lie outside the start-up reading of 8 mph and 72 F on both sides, so
        // that reading can't replace them and they show that the file was used.
        if (std::string(date) == "12-20-2026") {
            EXPECT_EQ(x.hiWind, 30);
            EXPECT_EQ(x.hiTemp, 91);
            EXPECT_EQ(x.loTemp, 55);
        } else {
            // Fresh extremes: the start-up reading of 8 mph and 72 F sets all three.
            EXPECT_EQ(x.hiWind, 8);
            EXPECT_EQ(x.hiTemp, 72);
            EXPECT_EQ(x.loTemp, 72);
        }
    }
}

// A node that has started, with a user able to talk to it through the TNC.
class NodeTnc : public ::testing::Test {
  protected:
    // The rain is set before startUp so that the first reading already holds it. Output from the
    // start is thrown away, so a test sees only what it caused itself.
    void SetUp() override {
        f.wx().base.monthRain = 1.8;
        f.wx().base.dayRain = 0.3;
        f.node().startUp();
        f.tnc().takeWritten();
    }
    // Runs a single pass, enough for text that only changes state. Tests that expect an answer
    // feed the text and call tncReply, which keeps passing until something is written.
    void send(const std::string& text) {
        f.tnc().feed(text);
        f.node().pass();
    }
    NodeFixture f;
};

TEST_F(NodeTnc, WxRequestGetsTheWeather) {
    send("*** CONNECTED to W1ABC\r");
    EXPECT_EQ(f.st().connected, 1);
    f.tnc().feed("//wx\r");
    std::string reply = f.tncReply();
    EXPECT_EQ(reply.find("Standby for weather ...\r"), 0u);
    // The match stops after the hour because the minutes depend on when the reading was taken.
    EXPECT_NE(reply.find("\rCURRENT:  Wind  SW at 8 MPH               Temp 72 F at 12:"),
              std::string::npos)
        << reply;
    EXPECT_NE(reply.find("Rain Past 24 hrs: .3  inches   Month: 1.8  inches *******  Ver 4.5e\r"),
              std::string::npos);
    EXPECT_EQ(f.st().accessCount, 1);
    EXPECT_EQ(f.row(25).substr(24, 21), "Accesses: 1  Last at ");
    EXPECT_EQ(f.row(25).substr(45, 8), f.st().lastAccess);
    send("*** DISCONNECTED\r");
    EXPECT_EQ(f.st().connected, 0);
}

// Needs a second node, since the command line is fixed when the fixture is built. The fixture's
// own node serves for the switched-off half.
TEST_F(NodeTnc, ShortAnswerAndSwitchedOffService) {
    NodeFixture::Options o;
    o.commandLine = "/short";
    NodeFixture g(o);
    g.node().startUp();
    g.tnc().takeWritten();
    g.tnc().feed("//WX\r");
    std::string reply = g.tncReply();
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '\r'), 2) << reply;

    f.key("ALT-X");
    f.node().pass();
    EXPECT_EQ(f.row(24).substr(67, 10), "Wx Svc OFF");
    f.tnc().feed("//wx\r");
    // No answer can be shown only by waiting: two seconds of program time pass without a byte to
    // the TNC.
    EXPECT_EQ(f.tncReply(2), "");
}

// The request is recognised before its line ends, so the decline goes out without a CR. The rest
// of that line must not trigger a second one, while a request on a new line gets its own.
TEST_F(NodeTnc, UpdatesOffDeclinesOncePerRequest) {
    f.key("ALT-U");
    f.node().pass();
    EXPECT_TRUE(f.st().updatesOff);
    f.tnc().feed("//wx");
    EXPECT_EQ(f.tncReply(), "Weather data temporarily not available...\r");
    f.tnc().feed(" more text\r");
    EXPECT_EQ(f.tncReply(), "");
    f.tnc().feed("//WX\r");
    EXPECT_EQ(f.tncReply(), "Weather data temporarily not available...\r");
}

TEST_F(NodeTnc, ByeDisconnectsTheUser) {
    f.tnc().feed("//bye\r");
    // Ctrl-C brings the TNC from converse to command mode first. Without it the D would go out to
    // the user as text instead of disconnecting.
    EXPECT_EQ(f.tncReply(), "\x03\rD\r");
}

TEST_F(NodeTnc, RemoteBeaconToggleSetsAnHour) {
    f.tnc().feed("//beacon\r");
    EXPECT_EQ(f.tncReply(), "60 MIN BEACON toggled\r");
    EXPECT_TRUE(f.st().beaconOn);
    EXPECT_EQ(f.row(24).substr(0, 17), "  BEACON  60 min.");
    f.tnc().feed("//BeAcOn\r");
    EXPECT_EQ(f.tncReply(), "60 MIN BEACON toggled\r");
    EXPECT_FALSE(f.st().beaconOn);
    // Twelve cycles of five minutes make the hour. Switching off this way keeps the 12, whereas
    // ALT-B sets the cycles to 0.
    EXPECT_EQ(f.st().beaconCycles, 12);
    EXPECT_EQ(f.row(24).substr(0, 20), "  BEACON OFF        ");
}

TEST_F(NodeTnc, UnboundKeysGoToTheTnc) {
    f.type("c");
    f.node().pass();
    EXPECT_EQ(f.tnc().takeWritten(), "c");
    f.type("MYCALL\r");
    // One key is taken per pass, and MYCALL with Enter makes seven.
    for (int i = 0; i < 7; ++i) f.node().pass();
    EXPECT_EQ(f.tnc().takeWritten(), "MYCALL\r");
    f.key("F1");
    f.node().pass();
    // A function key goes out as two bytes, NUL and a semicolon. The length is given because the
    // NUL would end the literal at once.
    EXPECT_EQ(f.tnc().takeWritten(), std::string("\0;", 2));
}

// The backspace removes the b, leaving ac, and CR LF moves down one row only. ESC from the air
// appears as an arrow character, so a remote sender can't clear or steer the operator's screen.
TEST_F(NodeTnc, TextFromTheAirIsShownAsCharactersOnly) {
    f.key("ESC");
    f.node().pass();
    send("ab\bc\r\nW1ABC>APZ:\x1b[2J\x07hi\r");
    EXPECT_EQ(f.row(1).substr(0, 2), "ac");
    EXPECT_EQ(f.row(2).find("W1ABC>APZ:←[2J"), 0u);
    EXPECT_NE(f.row(2).find("hi"), std::string::npos);
}

TEST_F(NodeTnc, RecentConnectionsKeepTheLastTen) {
    for (int i = 0; i < 11; ++i)
        send("*** CONNECTED to W1A" + std::to_string(i) + " [12/20/26 12:0" +
             std::to_string(i % 10) + ":00]\r");
    // The newest line is at index 1 and the oldest at 10. After eleven connections, W1A0 to W1A10,
    // the first has dropped out.
    EXPECT_EQ(f.st().recentConnects[1].substr(0, 22), "*** CONNECTED to W1A10");
    EXPECT_EQ(f.st().recentConnects[10].substr(0, 21), "*** CONNECTED to W1A1");
    f.key("PGDN");
    f.type("x");
    f.node().pass();
    EXPECT_EQ(f.tnc().takeWritten(), "");  // the key that ends the screen is used up
    EXPECT_EQ(f.row(24).substr(0, 9), "  BEACON ");

    // The screen shows each line up to the character after its "]".
    NodeFixture g;
    g.node().startUp();
    g.tnc().feed("*** CONNECTED to W9XYZ [12/20/26 12:08:00]\r");
    g.node().pass();
    g.key("PGDN");
    std::string shown;
    // The list is drawn and removed within one pass, so it can be caught only through present. The
    // check for empty keeps the first such screen.
    g.node().present = [&](const platform::TextScreen& s) {
        if (shown.empty() && s.textDump().find("continue") != std::string::npos)
            shown = s.textDump();
    };
    g.node().pass();
    EXPECT_NE(shown.find("*** CONNECTED to W9XYZ [12/20/26 12:08:00]"), std::string::npos);
    EXPECT_NE(shown.find("Press any key to continue..."), std::string::npos);
}

// A user connects and leaves as the TNC tells it, with or without a time stamp (CONSTAMP),
// its line ends CR or CR LF, and the LF perhaps in the next read: the screen lists the
// connect line itself.
TEST(NodeRecentConnections, ListTheConnectLinesOfUsersWhoLeft) {
    struct Case {
        std::vector<std::string> reads;
        const char* shown;
    };
    // The second case splits CR LF across two reads, so the LF arrives just ahead of the user's
    // request. It must neither blank the stored connect line nor spoil the request.
    const Case cases[] = {
        {{"*** CONNECTED to W1ABC\r\n", "//BYE\r", "*** DISCONNECTED\r\n"},
         "*** CONNECTED to W1ABC"},
        {{"cmd:", "\r\n*** CONNECTED to W1ABC-7\r", "\n//wx\r", "*** DISCONNECTED\r\ncmd:"},
         "*** CONNECTED to W1ABC-7"},
        {{"*** CONNECTED to W9XYZ [12/20/26 12:08:00]\r\n", "*** DISCONNECTED\r\n"},
         "*** CONNECTED to W9XYZ [12/20/26 12:08:00]"},
    };
    for (const auto& c : cases) {
        NodeFixture f;
        f.node().startUp();
        for (const auto& r : c.reads) {
            f.tnc().feed(r);
            f.node().pass();
        }
        EXPECT_EQ(f.st().connected, 0);
        f.key("PGDN");
        std::string shown;
        f.node().present = [&](const platform::TextScreen& s) {
            if (shown.empty() && s.textDump().find("continue") != std::string::npos)
                shown = s.textDump();
        };
        f.node().pass();
        // The line on a row of its own, the rows after it empty up to the key hint.
        std::string row = std::string(c.shown);
        // Padding to the full 80 columns makes stray text after the connect line fail the match,
        // and position 0 requires it to be on the first row.
        row.resize(80, ' ');
        EXPECT_EQ(shown.find(row + "\n"), 0u) << c.shown << "\n" << shown;
        EXPECT_NE(shown.find("Press any key to continue..."), std::string::npos);
    }
}

TEST_F(NodeTnc, AltTBeaconsAtOnce) {
    f.key("ALT-T");
    f.node().pass();
    std::string out = f.tnc().takeWritten();
    // K enters converse mode and the closing Ctrl-C leaves it. In between, 201207 is day 20 at
    // 12:07, 225/008 is SW in degrees with 8 mph, T072 the temperature and R0.3 the day's rain.
    EXPECT_EQ(out, "K\r@201207/4903.50N/07201.75W_225/008/T072/R0.3_WxStn  \r\x03\r");
}

TEST_F(NodeTnc, BeaconPeriodsFromTheDialog) {
    struct Case {
        const char* minutes;
        bool on;
        int cycles;
        const char* shown;
    };
    // Minutes go to the nearest multiple of five: 12 / 5 = 2.4 gives 2 cycles, 13 / 5 = 2.6 gives
    // 3, and 3 / 5 = 0.6 gives 1. Zero leaves the beacon off.
    const Case cases[] = {{"0", false, 0, "  BEACON OFF     "},
                          {"3", true, 1, "  BEACON   5 min."},
                          {"12", true, 2, "  BEACON  10 min."},
                          {"13", true, 3, "  BEACON  15 min."}};
    for (const auto& c : cases) {
        NodeFixture g;
        g.node().startUp();
        g.key("ALT-B");
        g.type(std::string(c.minutes) + "\rHello from the hill and far beyond it\r");
        g.node().pass();
        EXPECT_EQ(g.st().beaconOn, c.on) << c.minutes;
        EXPECT_EQ(g.st().beaconCycles, c.cycles) << c.minutes;
        EXPECT_EQ(g.row(24).substr(0, 17), c.shown) << c.minutes;
        if (c.on) {
            // The text is cut after 30 characters.
            EXPECT_EQ(g.st().beaconText, "Hello from the hill and far be");
        }
    }
    // ALT-B while beaconing switches it off.
    f.key("ALT-B");
    f.type("5\rx\r");
    f.node().pass();
    ASSERT_TRUE(f.st().beaconOn);
    f.key("ALT-B");
    f.node().pass();
    EXPECT_FALSE(f.st().beaconOn);
    EXPECT_EQ(f.st().beaconCycles, 0);
}

TEST_F(NodeTnc, BeaconWaitsForTheUserToLeave) {
    f.key("ALT-B");
    f.type("5\rWX\r");
    f.node().pass();
    send("*** CONNECTED to W1ABC\r");
    f.node().runFor(170);  // the first cycle, at 12:10:20, falls while connected
    EXPECT_EQ(f.tnc().takeWritten().find("K\r"), std::string::npos);
    // The cycle was counted although the beacon was held back, so the beacon is still due. It goes
    // out at the next cycle after the user leaves, and only then does the counter return to 0.
    EXPECT_EQ(f.st().cycleCounter, 1);
    send("*** DISCONNECTED\r");
    f.node().runFor(300);
    std::string out = f.tnc().takeWritten();
    EXPECT_EQ(out.find("K\r@2012"), 0u) << out;
    EXPECT_NE(out.find("_WxStn  WX\r\x03\r"), std::string::npos);
    EXPECT_EQ(f.st().cycleCounter, 0);
}

// Whatever the weather station sends as its direction character, what goes to the TNC in
// converse mode holds no control byte: the answer and the beacon reach the air whole, and only
// the node's own Ctrl-C lines put the TNC back into command mode.
TEST(NodeTncText, ControlBytesFromTheStationNeverReachTheTnc) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    // The scripted station sends nothing by itself. Without records queued here, startUp would end
    // the program after 20 s.
    for (int i = 0; i < 3; ++i) f.station().feed(kRecord);
    f.node().startUp();
    f.tnc().feed("*** CONNECTED to W1ABC\r");
    f.node().pass();
    f.tnc().takeWritten();
    // The values include CR, LF and the asterisk, which also upset the framing of the record
    // itself. The node must still answer and beacon in those rounds.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        f.station().feed("\n*" + std::string(1, static_cast<char>(b)) + "087E00120003\r");
        f.node().pass();
        f.tnc().feed("//WX\r");
        std::string out = f.tncReply();
        f.key("ALT-T");
        f.node().pass();
        out += f.tnc().takeWritten();
        ASSERT_NE(out.find("CURRENT:  Wind "), std::string::npos) << out;
        ASSERT_NE(out.find("_WxStn  "), std::string::npos) << out;
        size_t start = 0;
        // Cuts the output at each CR, as the TNC takes it line by line. Only a line that is Ctrl-C
        // and nothing else may hold a control byte.
        for (size_t cr; (cr = out.find('\r', start)) != std::string::npos; start = cr + 1) {
            std::string line = out.substr(start, cr - start);
            if (line == "\x03") continue;  // the node's own return to command mode
            for (char c : line) {
                // With a signed char, bytes from 128 up would be negative and wrongly count as
                // below 32.
                auto u = static_cast<unsigned char>(c);
                EXPECT_TRUE(u >= 32 && u != 127) << "byte " << int(u) << " in [" << line << "]";
            }
        }
        EXPECT_EQ(f.st().connected, 1);
    }
}

// Row 25 reads as one clean line after an access and after readings on it, whatever was
// there before.
TEST_F(NodeTnc, RowTwentyFiveAlwaysReadsCleanly) {
    // Status mode 2: the weather is on row 25 from column 23.
    EXPECT_EQ(f.row(25).substr(0, 22), "TAREN Wx Node 4.5e    ");
    EXPECT_NE(f.row(25).find(" SW  8 MPH"), std::string::npos);
    send("*** CONNECTED to W1ABC\r");
    f.tnc().feed("//WX\r");
    f.tncReply();
    // Builds the full 80 columns: the access text starts at column 25, the time ends at 53, blanks
    // fill up to 61 and the 19-character key hint completes the row. Comparing the whole row
    // leaves no place for remnants of the weather.
    std::string statusRow = "TAREN Wx Node 4.5e      Accesses: 1  Last at " + f.st().lastAccess;
    statusRow += std::string(61 - statusRow.size(), ' ') + "Press ALT+q to quit";
    EXPECT_EQ(f.row(25), statusRow);
    // The next reading shows the weather again, and nothing of the access text is left.
    f.node().runFor(200);
    std::string row = f.row(25);
    EXPECT_EQ(row.substr(0, 22), "TAREN Wx Node 4.5e    ") << row;
    EXPECT_EQ(row.find("Accesses"), std::string::npos) << row;
    EXPECT_EQ(row.find("quit"), std::string::npos) << row;
    EXPECT_EQ(row.substr(22, 4), " SW ") << row;
    // A redraw of the status line after a reading leaves no weather behind.
    f.key("ESC");
    f.node().pass();
    EXPECT_EQ(f.row(25), statusRow);
}

// Answers are queued in the order of the dialog: item, new value, time, for wind also a direction,
// then a closing y or n. Item 1 is the high temperature, 2 the low one and 3 the wind.
TEST_F(NodeTnc, EditedExtremesAreSaved) {
    f.key("ALT-E");
    f.type("1\r88\r13:00\ry\r");
    f.node().pass();
    EXPECT_EQ(f.st().extremes.hiTemp, 88);
    EXPECT_EQ(f.st().extremes.hiTempTime, "13:00");
    EXPECT_EQ(f.readFile("WX.DAT"),
              "\"Date    WnSpeed  WinTime  WinDir  HiTemp  HiTime LoTemp LoTime\"\r\n"
              "\"12-20-2026\",8,\"" +
                  f.st().extremes.hiWindTime + "\",\" SW\",88,\"13:00\",72,\"" +
                  f.st().extremes.loTempTime + "\"\r\n");
    EXPECT_EQ(f.row(24).substr(0, 9), "  BEACON ");  // the screen came back

    f.key("ALT-E");
    f.type("3\r40\r14:00\r NE\rn\r");
    f.node().pass();
    // The closing n doesn't take the change back. The blank typed before NE is dropped, while a
    // direction taken from a reading keeps its blank, as SW does in the file above.
    EXPECT_EQ(f.st().extremes.hiWind, 40);
    EXPECT_EQ(f.st().extremes.hiWindDir, "NE");

    f.key("ALT-E");
    f.type("2\r\r");  // an empty value changes nothing
    f.node().pass();
    EXPECT_EQ(f.st().extremes.loTemp, 72);
}

TEST_F(NodeTnc, QuitSavesTheExtremesOnYes) {
    f.key("ALT-Q");
    f.type("y\r");
    // pass returns false once the user has confirmed, which tells the caller's loop to stop, and
    // it stays false on later calls.
    EXPECT_FALSE(f.node().pass());
    EXPECT_NE(f.readFile("WX.DAT").find("\"12-20-2026\",8,"), std::string::npos);
    EXPECT_EQ(f.row(1).substr(0, 6), "Kelvo ");
    EXPECT_EQ(f.row(2).substr(0, 9), "Ver 4.5e ");
    EXPECT_FALSE(f.node().pass());
}

TEST_F(NodeTnc, HelpScreenAndEscape) {
    std::string shown;
    f.node().present = [&](const platform::TextScreen& s) {
        if (s.rowText(2).find("ALT-B - Toggle") != std::string::npos) shown = s.textDump();
    };
    f.key("ALT-H");
    f.type("\r");
    f.node().pass();
    EXPECT_NE(shown.find("   PgDn  - Show last 10 stations connected."), std::string::npos);
    EXPECT_NE(shown.find("Press ENTER to continue...? "), std::string::npos);
    EXPECT_EQ(f.row(2).find("ALT-B"), std::string::npos);  // restored
}

// From 23:50:00 the first cycle is 300 s long and adds one byte at 23:55, making 15. The midnight
// cycle must write a full record, 15 + 14 = 29, because the date has changed.
TEST(NodeData, DayChangeRollsTheExtremesAndTheLog) {
    NodeFixture::Options o;
    o.hour = 23;
    o.minute = 50;
    o.second = 0;
    NodeFixture f(o);
    f.node().startUp();
    ASSERT_GT(runUntilLogSize(f, 15, 400), 0);  // the 23:55 cycle
    EXPECT_EQ(f.readFile("WX.HST"), "");
    ASSERT_GT(runUntilLogSize(f, 29, 400), 0);  // midnight
    EXPECT_LT(f.clock().now(), 5);
    EXPECT_EQ(f.readFile("WX.HST").substr(0, 18), "\"12-20-2026\",8,\"23");
    EXPECT_EQ(f.st().extremes.extremesDate, "12-21-2026");
    // These are starting values for the new day, 0 for the highest wind and 100 for the lowest
    // temperature, chosen so that ordinary readings replace them.
    EXPECT_EQ(f.st().extremes.hiWind, 0);
    EXPECT_EQ(f.st().extremes.loTemp, 100);
    std::string log = f.readFile("WX.LOG");
    // The new full record starts at byte 15, so its day is at 15 + 3 = 18.
    EXPECT_EQ(static_cast<unsigned char>(log[15]), 240);
    EXPECT_EQ(static_cast<unsigned char>(log[18]), 21);
    double next = runUntilLogSize(f, 30, 400);
    EXPECT_NEAR(next, 300, 1.5);
    // The size equals the end of the first CR LF, so the later cycle has not stored the old day a
    // second time.
    EXPECT_EQ(f.readFile("WX.HST").size(), f.readFile("WX.HST").find("\r\n") + 2);  // one line
}

TEST(NodeData, StatusModeZeroCarriesTheRainEveryCycle) {
    NodeFixture::Options o;
    o.config = "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56,0,\"WX.LOG\"\r\n";
    NodeFixture f(o);
    f.wx().base.monthRain = 1.8;
    f.node().startUp();
    ASSERT_GT(runUntilLogSize(f, 17, 400), 0);
    ASSERT_GT(runUntilLogSize(f, 20, 400), 0);
    std::string log = f.readFile("WX.LOG");
    // In this mode unchanged weather still costs three bytes per cycle: a marker of 8 and the
    // month's rain in tenths, 1.8 in = 18 = 0x12. Hence the sizes 14, 17 and 20.
    EXPECT_EQ(log.substr(14), std::string("\x08\x00\x12\x08\x00\x12", 6));
}

TEST(NodeData, OnlyTheTemperatureChanged) {
    NodeFixture f;
    f.node().startUp();
    f.wx().base.tempF = 75;
    ASSERT_GT(runUntilLogSize(f, 17, 400), 0);
    // Marker 0x10 announces a new temperature, stored as 75 + 56 = 131 = 0x83.
    EXPECT_EQ(f.readFile("WX.LOG").substr(14), std::string("\x10\x83\x00", 3));
}

// The day's rain falling from 0.4 to 0 means that the station's counter was reset. A partial
// record isn't enough then, so the cycle writes another 14 bytes, 28 in all.
TEST(NodeData, DayCounterResetWritesAFullRecord) {
    NodeFixture f;
    f.wx().base.dayRain = 0.4;
    f.wx().base.monthRain = 1.2;
    f.node().startUp();
    f.wx().base.dayRain = 0;
    ASSERT_GT(runUntilLogSize(f, 28, 400), 0);
    EXPECT_EQ(static_cast<unsigned char>(f.readFile("WX.LOG")[14]), 240);
    EXPECT_EQ(f.readFile("WX.LOG").size(), 28u);
}

TEST(NodeData, PeakWindBetweenCyclesAndRefusedRecords) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    for (int i = 0; i < 3; ++i) f.station().feed(kRecord);
    f.node().startUp();
    // Speeds 10, 25 and 12 from three directions, then a record with 112 mph.
    f.station().feed("\n*20A7E00120003\r\n*6197E00120003\r\n*C0C7E00120003\r");
    f.node().pass();
    // The peak is kept as the direction character and two hex digits of the record: 6 and 19 = 25
    // mph. The later 12 mph must not replace it.
    EXPECT_EQ(f.st().peakWind, "619");
    f.node().runFor(170);
    // The cycle reports the strongest gust since the last one, not the latest wind, and takes the
    // direction from the same record. Then the peak starts again from 000.
    EXPECT_EQ(f.st().reading.windSpeed, 25);
    EXPECT_EQ(f.st().reading.dirText, " SE");
    EXPECT_EQ(f.st().peakWind, "000");

    // Hex 70 is 112 mph, which the node refuses as a reading. The beacon must use the good records
    // that follow and show 8 mph.
    f.station().feed("\n*4707E00120003\r");
    f.node().pass();
    f.station().feed(kRecord + kRecord);
    f.key("ALT-T");
    f.node().pass();
    EXPECT_EQ(f.st().reading.windSpeed, 8);
    EXPECT_NE(f.tnc().takeWritten().find("_225/008/"), std::string::npos);
}

// Two stray bytes put the record out of step. The node shows what it dropped, synchronises on the
// good records behind it and leaves nothing in its buffer.
TEST(NodeData, ReinitializesOnARecordOutOfStep) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    for (int i = 0; i < 3; ++i) f.station().feed(kRecord);
    f.node().startUp();
    f.key("ESC");
    f.node().pass();
    f.station().feed("XX" + kRecord + kRecord + kRecord);
    f.node().pass();
    EXPECT_EQ(f.row(1).substr(0, 20), "Re-initializing...XX");
    EXPECT_EQ(f.st().stationLine, kRecord);
    EXPECT_EQ(f.st().stationBuffer, "");
}

TEST(NodeData, FailuresAreReportedAndTheNodeGoesOn) {
    NodeFixture::Options o;
    // An offset of 200 instead of 56 turns the station's 128 into -72 F. The log adds 56 and gets
    // -16, which doesn't fit a byte, so the record fails.
    o.config = "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",200,2,\"WX.LOG\"\r\n";
    NodeFixture f(o);
    f.node().startUp();  // the full record's temperature byte is below 0
    EXPECT_EQ(f.readFile("WX.LOG"), "");
    EXPECT_EQ(f.readFile("WX.ERR").substr(0, 22), "5,\"12-20-2026\",\"12:07:");
    EXPECT_NE(f.screen().textDump().find("Error #  5 "), std::string::npos);

    // A failing cycle is reported once and waits for the next slot.
    f.wx().base.tempF = 75;
    f.node().runFor(200);
    std::string errors = f.readFile("WX.ERR");
    // One line is from the start and one from the 12:10:20 cycle. A cycle retried on each pass
    // would have filled the file.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_EQ(f.readFile("WX.LOG"), "");
    f.tnc().feed("*** CONNECTED to W1ABC\r");
    f.node().pass();
    EXPECT_EQ(f.st().connected, 1);
}

// The refused record leaves the node without a usable reading, so ALT-T waits 30 s for another,
// logs error 24 and sends no beacon. Unlike silence at the start, this must not end the program.
TEST(NodeData, SilentStationTimesOutAndTheNodeGoesOn) {
    NodeFixture::Options o;
    o.scriptedStation = true;
    NodeFixture f(o);
    for (int i = 0; i < 3; ++i) f.station().feed(kRecord);
    f.node().startUp();
    f.station().feed("\n*4707E00120003\r");  // refused: 112 mph, and nothing follows
    f.node().pass();
    f.key("ALT-T");
    double start = f.clock().wallTime();
    f.node().pass();
    EXPECT_NEAR(f.clock().wallTime() - start, 30, 0.5);
    EXPECT_EQ(f.readFile("WX.ERR").substr(0, 16), "24,\"12-20-2026\",");
    EXPECT_EQ(f.tnc().takeWritten(), "");
    f.station().feed(kRecord);
    f.node().pass();
    EXPECT_EQ(f.st().stationBuffer, "");
    EXPECT_EQ(f.st().stationLine, "\n*4707E00120003\r");  // the gust stays the peak till the cycle
}

}  // namespace
}  // namespace zolt::kelvo

namespace zolt::kelvo {
namespace {

TEST(NodeScreen, ReadingsShownByStatusMode) {
    // The time stops before its last digit because the reading may fall a few seconds after
    // 12:07:40.
    const std::string items = " SW  8 MPH    72 F    Rain:  0.30 in.      12:07:4";
    for (int mode : {0, 1, 2}) {
        NodeFixture::Options o;
        o.config = "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56," + std::to_string(mode) +
                   ",\"WX.LOG\"\r\n";
        NodeFixture f(o);
        f.wx().base.dayRain = 0.3;
        f.node().startUp();
        if (mode == 1) {
            EXPECT_EQ(f.row(1).find(std::string(7, ' ') + items), 0u) << f.row(1);
        } else {
            EXPECT_EQ(f.row(1), std::string(80, ' ')) << mode;
        }
        // Compares two truths, so the other modes are checked too: the weather must stand at
        // column 23 in mode 2 and must not stand there in modes 0 and 1.
        EXPECT_EQ(f.row(25).find(items) == 22, mode == 2) << f.row(25);
    }
}

TEST(NodeScreen, ShellRunsAndTheScreenComesBack) {
    NodeFixture f;
    f.node().startUp();
    // A mark that the node itself never draws shows that the old screen is restored, not merely
    // redrawn.
    f.screen().printAt(3, 1, "keep me");
    f.key("ALT-D");
    f.node().pass();
    EXPECT_EQ(static_cast<platform::FakeShell&>(f.io().shell()).runs, 1);
    EXPECT_EQ(f.row(3).substr(0, 7), "keep me");
    EXPECT_EQ(f.tnc().written(), "");  // the key was not passed on
}

}  // namespace
}  // namespace zolt::kelvo
