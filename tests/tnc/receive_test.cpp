/*
 * Feeds text to a simulated TNC port, lets the station's reception code run, and checks what ends
 * up in the station tables, on the screen and in the transmit log. Most tests follow one path:
 * text placed in the fixture's incoming buffer, a call to receivePackets, then a look at
 * LatestList, PositList, the counters and the log tag. Time is a test clock, so stamps such as
 * 201200 are exact and waits can be measured. Heard stations start at index 1, because the fixture
 * keeps its own station at index 0. The later tests cover list pages on the screen, a flooded port
 * and noise without line ends.
 */
#include "tnc/receive.h"

#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "app/main_loop.h"
#include "lists/table_ops.h"
#include "tnc/tnc_link.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

struct Heard {
    std::string latest;  // the LatestList line without trailing spaces, "" when not listed
    std::string posit;   // the same for PositList
};

// Searches by the 10-character key and starts at index 1, which leaves out the own station at
// index 0. A station that is not listed leaves its string empty, so a case can expect "" for a
// packet that must not be stored.
Heard tablesFor(Station& s, const std::string& call) {
    Heard h;
    std::string key = stationKey(call);
    for (int i = 1; i <= s.tab.latestCount; ++i)
        if (s.tab.LatestList[i].substr(0, 10) == key) h.latest = rtrim(s.tab.LatestList[i]);
    for (int i = 1; i <= s.tab.positCount; ++i)
        if (s.tab.PositList[i].substr(0, 10) == key) h.posit = rtrim(s.tab.PositList[i]);
    return h;
}

// One received line and its expected outcome. The setup is a plain function pointer, so a lambda
// used here must not capture anything.
struct Monitored {
    const char* name;
    std::string line;
    void (*setup)(Station&);
    std::string latest, posit, tag;
};

void none(Station&) {}

// The fixed start of a table line: the call padded to 10 characters, the six-digit stamp and a
// blank, 17 characters in all. The texts a case expects begin at column 18.
const std::string kW = "N0QQ      201200 ";
const std::string kK = "K1ABC     201200 ";

// Accepted and rejected lines side by side, many of them at a limit. A report without a time gets
// ****** where the time would stand, which puts the latitude at column 26 with or without one. The
// case cut at the list width expects 17 + 100 + 3 = 120 characters, so the rest of its digits are
// lost. The over-long line has 10 + 125 = 135 characters against a limit of 128. An empty expected
// text with a tag such as To? or Hdr? means the packet was refused.
const Monitored kLines[] = {
    {"fixed via digipeater", "N0QQ>ZOLT,RELAY*:!4237.14N/07120.83W-PHG5130 Testing", none,
     kW + "PHG5130 Testing", kW + "!******/4237.14N/07120.83W-PHG5130 Testing", "New:"},
    {"fixed after beacon text", "N0QQ>BEACON:Club !4237.14N/07120.83W-", none,
     kW + "Club !4237.14N/07120.83W-", kW + "!******/4237.14N/07120.83W-", "New:"},
    {"time-stamped with course and speed", "K1ABC>ZOLT:@201155z4903.50N/07201.75W>088/036 Mobile",
     none, kK + "@201155/Mobile", kK + "@201155z4903.50N/07201.75W>088/036 Mobile", "New:"},
    {"time-stamped without course", "K1ABC>ZOLT:/201155/4903.50S\\07201.75E_Weather", none,
     kK + "/201155/Weather", kK + "/201155/4903.50S\\07201.75E_Weather", "New:"},
    {"symbol table neither / nor \\", "N0QQ>ZOLT:!4237.14N*07120.83W-x", none,
     kW + "!4237.14N*07120.83W-x", "", "New:"},
    {"% in the position keeps the template", "N0QQ>ZOLT:!42%7.14N/07120.83W-x", none, kW + "x",
     kW + "@******/0000.00N/00000.00W/000/000", "New:"},
    {"% in the comment is stored", "N0QQ>ZOLT:!4237.14N/07120.83W-50%", none, kW + "50%",
     kW + "!******/4237.14N/07120.83W-50%", "New:"},
    {"plain status text", "N0QQ>ZOLT:Net tonight 8pm", none, kW + "Net tonight 8pm", "", "New:"},
    {"raw weather from a station not listed", "N0QQ>ZOLT:*1234567890123", none,
     kW + "*1234567890123", "", "New:"},
    {"cmd: prompt before the frame", "cmd:N0QQ>ZOLT:Hello there", none, kW + "Hello there", "",
     "New:"},
    {"source of 9 characters", "ABCDEFGHI>ZOLT:Hello", none, "ABCDEFGHI 201200 Hello", "", "New:"},
    {"source call of a digipeated copy", "N0QQ*>ZOLT:Hello", none, kW + "Hello", "", "New:"},
    {"source of 10 characters", "ABCDEFGHIJ>ZOLT:!4237.14N/07120.83W-x", none, "", "", "No>:"},
    {"> before column 4 only", "N>ZOLT:Hello there", none, "", "", "No>:"},
    {": before column 7 only", "N0Q>Z:Hello there", none, "", "", "Hdr?"},
    {"text cut at the width of the list", "N0QQ>ZOLT:" + std::string(100, 'y') + "0123456789", none,
     kW + std::string(100, 'y') + "012", "", "New:"},
    {"source of blanks only", "   >ZOLT:!4237.14N/07120.83W-x", none, "", "", "No>:"},
    {"own packet heard back", "N0ME>ZOLT,N0QQ*:!4903.50N/07201.75W-", none, "", "", "My:"},
    {"destination not of interest", "N0QQ>XX1234:!4237.14N/07120.83W-x", none, "", "", "To?"},
    {"no header end", "N0QQ>ZOLT,RELAY,WIDE2-2", none, "", "", "Hdr?"},
    {"header end too late", "N0QQ>ZOLT,RELAY:ab", none, "", "", "Hdr?"},
    {"longer than 128", "N0QQ>ZOLT:" + std::string(125, 'x'), none, "", "", "Long"},
    {"other-packets mode takes any destination", "N0QQ>XX1234:Hello",
     [](Station& s) { s.cfg.bcnsMode = false; }, kW + "Hello", "", "BCN:"},
    {"special mode ignores ZOLT", "N0QQ>ZOLT:Hello", [](Station& s) { s.sw.spclOnly = true; }, "",
     "", "To?"},
    {"special mode takes SPCL", "N0QQ>SPCL:!4237.14N/07120.83W-x",
     [](Station& s) { s.sw.spclOnly = true; }, kW + "x", kW + "!******/4237.14N/07120.83W-x",
     "New:"},
    {"AEA header: destination after the last >", "N0QQ>RELAY>ZOLT:Hello",
     [](Station& s) { s.cfg.tncAea = true; }, kW + "Hello", "", "New:"},
    {"AEA header read as TAPR", "N0QQ>RELAY>ZOLT:Hello", none, "", "", "To?"},
};

class MonitoredLine : public ::testing::TestWithParam<Monitored> {};

TEST_P(MonitoredLine, LandsInTheTablesAsPrescribed) {
    const auto& c = GetParam();
    TncFixture f;
    // The setup has to run before reception, since the mode switches it changes decide how the
    // header is judged.
    c.setup(f.s);
    f.tnc->incoming = c.line + "\r";
    receivePackets(f.s);
    // Derives the table key from the raw line: the text before the first >, without a cmd: prompt
    // in front or the digipeater asterisk behind. Without this, "N0QQ*" would be looked up under a
    // key the station is not stored under.
    std::string call = c.line.substr(0, c.line.find('>'));
    if (call.rfind("cmd:", 0) == 0) call.erase(0, 4);
    if (!call.empty() && call.back() == '*') call.pop_back();
    Heard h = tablesFor(f.s, call);
    EXPECT_EQ(h.latest, c.latest);
    EXPECT_EQ(h.posit, c.posit);
    EXPECT_EQ(f.s.tnc.logTag, c.tag);
    // The view ring keeps the raw line, cut to 80 characters, for refused packets too.
    EXPECT_EQ(rtrim(f.s.tab.ViewRing[0]), c.line.substr(0, 80));
    // Catches an entry stored under an unexpected call, which the lookup by key would miss.
    EXPECT_EQ(f.s.tab.latestCount, c.latest.empty() ? 0 : 1);
}

// Test names must be unique and may not hold punctuation or blanks, so those become underscores.
// Two names that differ just in punctuation would collide: "> before column 4 only" and ": before
// column 7 only" stay apart thanks to the digit alone. The cast is needed because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Lines, MonitoredLine, ::testing::ValuesIn(kLines), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// Two packets from one station by different paths must share one entry. The header and path shown
// are those of the later packet, while the heard count and the load count both reach 2.
TEST(Receive, HeaderListAndHeardCountFollowTheStation) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>ZOLT,RELAY*:Hello\rN0QQ>ZOLT,WIDE*:Hello again\r";
    receivePackets(f.s);
    ASSERT_EQ(f.s.tab.latestCount, 1);
    EXPECT_EQ(rtrim(f.s.tab.HeaderList[1]), "N0QQ>ZOLT,WIDE*:");
    EXPECT_EQ(f.s.tab.HeardLog[0][1], 2);
    EXPECT_EQ(f.s.tnc.pathText, "ZOLT,WIDE*");
    EXPECT_EQ(f.s.tnc.loadPackets, 2);
}

TEST(Receive, RepeatedBeaconOnlyRefreshesTheStamp) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>BEACON:Club station\r";
    receivePackets(f.s);
    f.ts.clock().advance(120);
    // The clock moved 120 seconds, so the stamp goes from 201200 to 201202 once it is refreshed.
    refreshStamps(f.s);
    f.tnc->incoming = "N0QQ>BEACON:Club station\r";
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "N0QQ      201202 Club station");
    EXPECT_EQ(f.s.tab.allCount, 1);
    EXPECT_TRUE(f.s.tnc.duplicate);
    EXPECT_EQ(f.s.tnc.logTag, "BCN:");
    // The 1200 Hz tone sounds for the first beacon and not for its repeat.
    int beeps = 0;
    for (auto t : f.ts.speaker().tones) beeps += t.frequency == 1200;
    EXPECT_EQ(beeps, 1);
}

TEST(Receive, RepeatedPositionReportOnlyRefreshesTheStamp) {
    TncFixture f;
    std::string report = "N0QQ>ZOLT:!4237.14N/07120.83W-Club\r";
    f.tnc->incoming = report;
    receivePackets(f.s);
    f.ts.clock().advance(60);
    refreshStamps(f.s);
    f.tnc->incoming = report;
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "N0QQ      201201 Club");
    EXPECT_EQ(rtrim(f.s.tab.PositList[1]), "N0QQ      201201 !******/4237.14N/07120.83W-Club");
    EXPECT_EQ(f.s.tab.allCount, 1);
    EXPECT_EQ(f.s.tab.trackCount, 1);  // the second report did not move
}

// An ID packet is weaker than a beacon: it must not replace text already stored, but it fills the
// entry of a station that has none.
TEST(Receive, IdentificationDoesNotOverwriteARealBeacon) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>BEACON:Club station\rN0QQ>ID:N0QQ/R RELAY\r";
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "N0QQ      201200 Club station");
    // A station first heard through its identification keeps that text.
    f.tnc->incoming = "K1ABC>ID:K1ABC/R\r";
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[2]), "K1ABC     201200 K1ABC/R");
}

TEST(Receive, SpecialDestinationMarksTheSender) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>SPCL:!4237.14N/07120.83W-x\r";
    receivePackets(f.s);
    ASSERT_EQ(f.s.tab.positCount, 1);
    EXPECT_EQ(f.s.tab.positMarked[1], -1);
}

TEST(Receive, FilterDecidesWhatEntersTheTrackMemory) {
    // 0.03 minutes of latitude: beyond the 30-ft filter, within the 80-yard one.
    for (bool fine : {false, true}) {
        TncFixture f;
        // One minute of latitude is about 6076 feet, so 0.03 minutes is about 182 feet: a move for
        // the 30-foot filter, and none for the 240 feet of the coarse one. PositList takes the new
        // position either way; the filter governs just the track memory.
        f.s.sw.fineFilter = fine;
        f.tnc->incoming = "N0QQ>ZOLT:!4237.14N/07120.83W-x\rN0QQ>ZOLT:!4237.17N/07120.83W-x\r";
        receivePackets(f.s);
        EXPECT_EQ(mid(f.s.tab.PositList[1], 26, 8), "4237.17N") << fine;
        EXPECT_EQ(f.s.tab.trackCount, fine ? 2 : 1) << fine;
    }
}

TEST(Receive, AlarmFiresWhenTheAlarmedStationMoves) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>ZOLT:!4237.14N/07120.83W-x\r";
    receivePackets(f.s);
    // The alarm is set by table index, so the station must be heard first to have index 1. A
    // changed comment at the same position must not fire it; one minute of latitude must.
    f.s.op.alarmIndex = 1;
    f.tnc->incoming = "N0QQ>ZOLT:!4237.14N/07120.83W-moved nowhere\r";
    receivePackets(f.s);
    EXPECT_FALSE(f.s.op.alarmFired);
    f.tnc->incoming = "N0QQ>ZOLT:!4238.14N/07120.83W-x\r";
    receivePackets(f.s);
    EXPECT_TRUE(f.s.op.alarmFired);
}

// Neither text may be stored as the station's beacon or counted as one. The ping leaves the
// placeholder NEW in the list, and the query brings the next position transmission to within 10
// seconds.
TEST(Receive, QueryAndPingAreNotBeacons) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>ZOLT:Ping! 123\r";
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), "N0QQ      201200 NEW");
    f.tnc->incoming = "N0QQ>ZOLT:?WX?\r";
    double before = f.s.now();
    receivePackets(f.s);
    EXPECT_GE(f.s.tm.nextPosTime, before);
    EXPECT_LE(f.s.tm.nextPosTime, f.s.now() + 10);
    EXPECT_EQ(f.s.tab.allCount, 0);
}

// The general query is known in any case of its letters, and only whole.
TEST(Receive, TheGeneralQueryIsNoBeaconInAnyCase) {
    // The closing question mark is required, and text may follow it. A zero in place of the letter
    // O makes the text an ordinary beacon.
    const struct {
        const char* text;
        bool query;
    } cases[] = {{"?ZOLT?", true}, {"?zolt?", true},  {"?ZoLt? all stations", true},
                 {"?ZOLT", false}, {"?ZOLTX", false}, {"?Z0LT?", false}};
    for (const auto& c : cases) {
        TncFixture f;
        f.tnc->incoming = std::string("N0QQ>ZOLT:") + c.text + "\r";
        receivePackets(f.s);
        EXPECT_EQ(rtrim(f.s.tab.LatestList[1]), c.query ? kW + "NEW" : kW + c.text) << c.text;
    }
}

TEST(Receive, PartialLineAfterTimeoutIsTaggedAndIgnored) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>ZO";
    // Without a carriage return the line never completes, so reception gives up after about one
    // second of test time. The buffer must then be empty, or the fragment would be joined to the
    // front of the next line.
    double t0 = f.s.now();
    receivePackets(f.s);
    EXPECT_NEAR(f.s.now() - t0, 1, 0.06);
    EXPECT_EQ(f.s.tab.latestCount, 0);
    EXPECT_TRUE(f.s.tnc.tncRxBuffer.empty());
}

TEST(Receive, BottomRowShowsLineAndTag) {
    TncFixture f;
    f.tnc->incoming = "N0QQ>ZOLT:Net tonight\r";
    receivePackets(f.s);
    EXPECT_EQ(rtrim(f.ts.row(25)), "New:N0QQ>ZOLT:Net tonight");
}

TEST(Receive, ConnectionOpensTheTerminalUntilIdle) {
    TncFixture f;
    f.tnc->incoming = "*** CONNECTED to N0QQ\r";
    double t0 = f.s.now();
    receivePackets(f.s);
    std::string sent = f.tnc->all();
    EXPECT_NE(sent.find("Echo ON\rK\r"), std::string::npos);
    // The literal is split after \x03 because a hex escape takes in all hex digits that follow,
    // and the E of Echo is one.
    EXPECT_NE(sent.find("\x03"
                        "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r"),
              std::string::npos);
    // Nothing is typed or received after the connection, so the terminal closes after its 240 idle
    // seconds and restores the TNC settings.
    EXPECT_GE(f.s.now() - t0, 240);
    EXPECT_LT(f.s.now() - t0, 245);
    EXPECT_EQ(f.ts.speaker().tones.size(), 9u);
    EXPECT_EQ(f.s.op.errorSource, "");
}

struct BareFix {
    std::string info;
    bool converted;
};

TEST(Receive, BareCommaFixConversion) {
    // Accepted fixes have a six-digit time, with or without a fraction, and N or S and E or W
    // after the coordinates. A seven-digit time, another letter or a missing longitude is refused.
    const BareFix cases[] = {
        {"123456,4903.50,N,07201.75,W,1,05", true},  {"123456.00,4903.50,S,07201.75,E,1", true},
        {"123456,4903.5000,N,07201.7500,W,1", true}, {"123456,4903.50,X,07201.75,W", false},
        {"123456,4903.50,N,07201.75,Q", false},      {"123456,4903.50,N", false},
        {"1234567,4903.50,N,07201.75,W", false},     {"", false},
    };
    for (const auto& c : cases) {
        std::string line = "N0QQ>GPS:" + c.info;
        // The 9 is the length of the header "N0QQ>GPS:". On success $GPGGA, is inserted right
        // after it; on refusal the line must stay untouched.
        EXPECT_EQ(convertBareFix(line, 9), c.converted) << c.info;
        EXPECT_EQ(line, c.converted ? "N0QQ>GPS:$GPGGA," + c.info : "N0QQ>GPS:" + c.info);
    }
}

TEST(Receive, ArbitraryBytesNeverCrash) {
    TncFixture f;
    std::string junk;
    // 7919 is odd, so the product runs through all 256 byte values before it repeats. The junk
    // thus holds carriage returns too and falls into several lines.
    for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919) % 256);
    f.tnc->incoming = junk + "\r:::>>>\r>\r:\r" + std::string(300, '>') + "\r";
    receivePackets(f.s);
    EXPECT_LE(f.s.tab.latestCount, 78);
    // Table lines are padded to a fixed width that column-based code relies on, so the whole lists
    // are checked, unused entries included.
    for (const auto& l : f.s.tab.LatestList) EXPECT_EQ(l.size(), 120u);
    for (const auto& l : f.s.tab.PositList) EXPECT_EQ(l.size(), 80u);
}

}  // namespace
}  // namespace zolt::testing

namespace zolt::testing {
namespace {

// Pads the number to two digits, so calls from 1 to 99 have the same length: 5 gives N0S05.
std::string callOf(int n) {
    return "N0S" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// 22 stations, heard in order, each with a position: LatestList and PositList index n is
// station n.
void hearStations(TncFixture& f) {
    for (int n = 1; n <= 22; ++n)
        f.tnc->incoming +=
            callOf(n) + ">ZOLT:!4237.14N/07120.83W-first " + std::to_string(n) + "\r";
    receivePackets(f.s);
    ASSERT_EQ(f.s.tab.latestCount, 22);
    ASSERT_EQ(f.s.tab.positCount, 22);
}

TEST(Receive, ChangedLineLandsOnItsOwnRowOfThePageShown) {
    struct Case {
        const char* screen;  // key that shows the list
        const char* info;    // what the station sends: a new beacon text or a moved report
        const char* shown;   // the changed line's text after the 17-character key and stamp
    };
    const Case lists[] = {
        {"L", "new text", "new text"},
        {"P", "!4237.99N/07120.83W-moved", "!******/4237.99N/07120.83W-moved"},
    };
    for (const auto& c : lists) {
        // The second page begins 16 entries further on.
        for (int page : {0, 16}) {
            TncFixture f;
            hearStations(f);
            f.ts.key(c.screen);
            keyboardStep(f.s);
            if (page) {
                f.ts.key("PGDN");
                keyboardStep(f.s);
            }
            for (int n : {5, 10, 20}) {
                SCOPED_TRACE(std::string(c.screen) + " page first " + std::to_string(page) +
                             " station " + std::to_string(n));
                std::vector<std::string> before;
                // Taken afresh for each station, since the previous one may have changed a row.
                // Rows 23 to 25 are left out because reception itself writes on row 25.
                for (int r = 1; r <= 22; ++r) before.push_back(f.ts.row(r));
                f.tnc->incoming = callOf(n) + ">ZOLT:" + c.info + "\r";
                receivePackets(f.s);
                // The first entry of a page is on row 6. On the first page station 5 belongs on
                // row 11, and station 20 would be on row 26; on the second, station 20 is on row
                // 10 and station 5 would be on row -5. A result outside 1 to 22 matches no row in
                // the loop, so the whole area must stay unchanged.
                int row = n - page + 6;
                for (int r = 1; r <= 22; ++r) {
                    const std::string& was = before[r - 1];
                    std::string now = f.ts.row(r);
                    if (r == row)
                        EXPECT_EQ(rtrim(now.substr(0, 10)) + "|" + rtrim(now.substr(17)),
                                  callOf(n) + "|" + c.shown)
                            << "row " << r;
                    else
                        EXPECT_EQ(now, was) << "row " << r;
                }
            }
        }
    }
}

// A TNC that floods the line (tens of MB at once) neither holds the station in the
// reception loop nor grows its memory: the loop hands back to the main loop after a bounded
// number of lines, keys are handled between, and the port keeps only its buffer's worth.
TEST(Receive, AFloodYieldsToTheMainLoopAndStaysBounded) {
    TestStation ts;
    Station& s = ts.st();
    s.cfg.tncPort = "COM1:";
    s.cfg.tncPresent = true;
    s.cfg.quiet = true;
    ts.com1().open(9600);
    // The line is 102 characters with its carriage return, below the 128 limit, so it counts as a
    // normal packet and not as an over-long one.
    std::string line = "N0ABC>ZOLT:!4237.14N/07120.83W-Test Hill " + std::string(60, 'x') + "\r";
    std::string flood;
    for (size_t i = 0; i < 300'000; ++i) flood += line;  // about 30 MB
    ts.com1().feed(flood);
    flood.clear();
    for (int pass = 0; pass < 5; ++pass) {
        // The load counter is compared before and after a pass: it must grow, to show progress,
        // but by no more than kLinesPerPass.
        int before = s.tnc.loadPackets;
        receivePackets(s);
        EXPECT_LE(s.tnc.loadPackets - before, kLinesPerPass);
        EXPECT_GT(s.tnc.loadPackets - before, 0);
        EXPECT_LE(static_cast<size_t>(s.tncPort().waiting()), platform::SerialPort::kReceiveLimit);
        EXPECT_LE(s.tnc.tncRxBuffer.size(), kMaxTncLine);
    }
    // The excess is dropped at the port and reported on row 1.
    EXPECT_GT(s.tncPort().droppedBytes(), 0u);
    EXPECT_NE(ts.row(1).find("Comm-buffer-overflow"), std::string::npos);
    // A key typed meanwhile is handled on the next pass of the main loop.
    ts.key("P");
    mainLoopPass(s);
    EXPECT_EQ(s.op.currentScreen, "POSITS");
    EXPECT_FALSE(ts.io().keys().hasKey());
}

// Noise without any line end is cut into over-long lines, never gathered without bound.
TEST(Receive, NoiseWithoutLineEndsIsCut) {
    TncFixture f;
    // Exactly three full lines: readTncLine takes the first and receivePackets the other two,
    // which leaves the buffer empty.
    f.tnc->incoming = std::string(3 * kMaxTncLine, 'z');
    std::string first = readTncLine(f.s, 1);
    EXPECT_EQ(first.size(), kMaxTncLine);
    receivePackets(f.s);
    EXPECT_EQ(f.s.tnc.logTag, "Long");
    EXPECT_TRUE(f.s.tnc.tncRxBuffer.empty());
}

}  // namespace
}  // namespace zolt::testing
