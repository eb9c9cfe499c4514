// A recorded busy channel played through the simulated TNC into a running station: what the
// LATEST, POSITS and ALL lists hold afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "tnc/capture_station.h"

namespace zolt::testing {
namespace {

const std::string kCapture = std::string(ZOLT_SOURCE_DIR) + "/tests/tnc/fixtures/busy_channel.cap";

struct Listed {
    const char* call;
    std::string latest;  // the LatestList line without trailing spaces; "" when not listed
    std::string posit;   // the same for PositList
    int heard;           // packets counted in the current hour
};

// The capture starts at 12:00 and its last three lines arrive at 12:02.
const std::string k00 = "201200 ";
const std::string k02 = "201202 ";

const Listed kExpected[] = {
    // Fixed report: the first one gives a new station its comment as beacon text; the repeat
    // only refreshes the RECVED stamp.
    {"K1ABC", "K1ABC     " + k02 + "PHG5130 Club station",
     "K1ABC     " + k02 + "!******/3858.68N/07629.52W-PHG5130 Club station", 2},
    // Local time stamp with course and speed; the second report moved, and the unchanged
    // comment only refreshes the LATEST stamp.
    {"K2DEF", "K2DEF     " + k02 + "@201159/Mobile run",
     "K2DEF     " + k02 + "@201202/3859.30N/07630.40W>090/040 Mobile run", 2},
    // Zulu time stamp without course: the comment follows the symbol.
    {"K3GHI", "K3GHI     " + k00 + "@201700/Home QTH",
     "K3GHI     " + k00 + "@201700z3857.00N/07628.00W-Home QTH", 1},
    // Weather symbol: the weather data sits where course, speed and comment go; the beacon
    // text takes the comment from the second character after the speed, as for "088/036 x".
    {"K4WX", "K4WX      " + k00 + "@201155/005t045r000p000h50b10132",
     "K4WX      " + k00 + "@201155/3856.50N/07627.10W_220/004g005t045r000p000h50b10132", 1},
    // Status beacon; its later ID beacon does not replace it (nor refresh its stamp).
    {"K5STA", "K5STA     " + k00 + "Net tonight at 8 pm on 146.76", "", 2},
    // An ID beacon is the text of a station known from nothing else.
    {"K6DIG", "K6DIG     " + k00 + "K6DIG/R RELAY/D", "", 1},
    // A symbol table that is neither "/" nor "\": status text, not a position.
    {"KB2TBL", "KB2TBL    " + k00 + "!3852.00N*07622.00W-bad table", "", 1},
    // Ignored: an uninteresting destination, the own packet digipeated, no header end, an
    // over-long line, a source of 10 characters.
    {"K7XYZ", "", "", 0},
    {"N0ME", "", "", 0},
    {"K8BAD", "", "", 0},
    {"KA1LNG", "", "", 0},
    {"K9ABCDEFG", "", "", 0},
};

// A capture of its own in a temporary folder, gone at the end.
struct CaptureFile {
    std::filesystem::path path;
    explicit CaptureFile(const std::string& text) {
        char dir[] = "/tmp/zolt-capture-XXXXXX";
        if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
        path = std::filesystem::path(dir) / "capture.cap";
        std::ofstream(path, std::ios::binary) << text;
    }
    ~CaptureFile() {
        std::error_code ec;
        std::filesystem::remove_all(path.parent_path(), ec);
    }
};

void expectListedAsCaptured(const CaptureStation& f) {
    auto& t = f.s.tab;
    ASSERT_EQ(t.hourCount, 1);
    for (const auto& e : kExpected) {
        SCOPED_TRACE(e.call);
        std::string key = stationKey(e.call);
        int li = f.latestIndex(key);
        EXPECT_EQ(li < 0 ? "" : rtrim(t.LatestList[li]), e.latest);
        EXPECT_EQ(f.posit(key), e.posit);
        if (li > 0) {
            EXPECT_EQ(t.HeardLog[t.hourCount][li], e.heard);
        }
    }
    EXPECT_EQ(t.latestCount, 7);
    EXPECT_EQ(t.positCount, 4);
}

TEST(CaptureReplay, ListsHoldWhatEachReportFormPrescribes) {
    CaptureStation f(kCapture);
    f.run(400);
    expectListedAsCaptured(f);
    auto& t = f.s.tab;

    // Each new text once in the ALL log, in the order heard; repeats and the ignored ID
    // beacon add nothing.
    std::vector<std::string> all;
    for (int i = 1; i <= t.allCount; ++i) all.push_back(rtrim(t.AllList[i]));
    std::vector<std::string> wantAll;
    for (const char* call : {"K1ABC", "K2DEF", "K3GHI", "K4WX", "K5STA", "K6DIG", "KB2TBL"})
        for (const auto& e : kExpected)
            if (std::string(e.call) == call) {
                // The ALL copy keeps the stamp of its first arrival.
                std::string line = e.latest;
                if (line.substr(10, 7) == k02) line.replace(10, 7, k00);
                wantAll.push_back(line);
            }
    EXPECT_EQ(all, wantAll);

    // The own packet was recognised as such; a malformed line still shows on the VIEW screen.
    EXPECT_GT(f.s.tnc.lastOwnPacketTime, 0);
    bool viewed = false;
    for (const auto& v : t.ViewRing)
        viewed = viewed || rtrim(v) == "K8BAD>ZOLT,RELAY no header end";
    EXPECT_TRUE(viewed);
}

// The same capture while the station keeps sending (X every few seconds): the TNC prints
// frames among its replies to the beacon's commands, and every one is decoded once.
TEST(CaptureReplay, OwnTransmissionsLoseNothingHeardMeanwhile) {
    CaptureStation f(kCapture);
    Station& s = f.s;
    size_t heldDuringSends = 0;
    double nextX = s.now() + 3;
    double end = s.now() + 400;
    while (s.now() < end) {
        if (s.now() > nextX && s.now() < 12 * 3600 + 190) {
            transmitNow(s);
            heldDuringSends += s.tnc.heldFrames.size();
            nextX = s.now() + 1.7;
        }
        if (!mainLoopPass(s)) s.io.idle(0.05);
        if (s.now() > 12 * 3600 + 200 && s.tncPort().waiting() == 0 && !framesHeld(s)) break;
    }
    EXPECT_GT(heldDuringSends, 0u);  // frames did come during the sequences
    expectListedAsCaptured(f);
}

// Bulletins, messages between other stations, a query and grid-square reports: the bulletin
// and mail pages, and the grid stations in the lists.
TEST(CaptureReplay, TrafficOfOthersFillsTheBulletinAndMailPages) {
    CaptureStation f(std::string(ZOLT_SOURCE_DIR) + "/tests/traffic/fixtures/traffic_channel.cap");
    f.run(400);
    auto& tr = f.s.traffic;

    // The repeated bulletin and the repeated message change nothing; the ack is not mail.
    EXPECT_EQ(tr.bulletinCount, 2);
    EXPECT_EQ(tr.mailIndex, 3);
    f.ts.key("B");
    keyboardStep(f.s);
    std::vector<std::string> page;
    for (int r = 4; r <= 8; ++r) page.push_back(rtrim(f.ts.row(r)));
    EXPECT_EQ(page, (std::vector<std::string>{"", "3XYZ>BLN1:Net cancelled", "",
                                              "9XYZ>BLNA:Road closed at the bridge", ""}));
    f.ts.key("R");
    keyboardStep(f.s);
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(rtrim(f.ts.row(r)), "") << r;
    EXPECT_EQ(rtrim(f.ts.row(21)), "TIME*TICK:12-20-2026 12:00:00");  // the first hour slot
    EXPECT_EQ(rtrim(f.ts.row(22)), "3XYZ>9XYZ:see you at the net{5");
    EXPECT_EQ(rtrim(f.ts.row(23)), "9XYZ>3XYZ:I will be there");
    EXPECT_EQ(f.ts.row(24).substr(10, 20), "READING THE MAIL ...");

    // Grid squares, spread by sender; a broken one is only text. Neither the bulletins, the
    // mail nor the query reached the station's own message list.
    EXPECT_EQ(f.posit(stationKey("KB1ABC")),
              "KB1ABC    201200 [FM18]FI3819.  N/07656.  WqFIELD DAY");
    EXPECT_EQ(f.posit(stationKey("K0TST")), "K0TST     201200 [FM18LV]3853.4 N/07700.9 W?PORTABLE");
    EXPECT_EQ(f.posit(stationKey("N0BAD")), "");
    EXPECT_EQ(rtrim(f.s.tab.LatestList[f.latestIndex(stationKey("KB1ABC"))]),
              "KB1ABC    201200 FIELD DAY");
    EXPECT_EQ(rtrim(f.s.tab.LatestList[f.latestIndex(stationKey("N0BAD"))]),
              "N0BAD     201200 [FMX8]broken square");
    EXPECT_EQ(tr.inCount + tr.outCount, 0);
    // The query heard at 12:00:13 made the own beacon due 5 to 65 s later.
    EXPECT_GE(f.s.tm.nextBeaconTime, 12 * 3600 + 13 + 5);
    EXPECT_LE(f.s.tm.nextBeaconTime, 12 * 3600 + 14 + 65);
}

// Every line of a capture stamped with one time reaches the lists: the playback waits until
// the station has set its TNC up and thrown away what the TNC said meanwhile.
TEST(CaptureReplay, LinesOfTheFirstSecondAreDecodedAfterStartUp) {
    std::string calls[] = {"N0AA", "N0BB", "N0CC", "N0DD", "N0EE"};
    std::string capture;
    for (const auto& c : calls) capture += "00:00:00 " + c + ">ZOLT:Test Hill net\r\n";
    CaptureFile file(capture);
    CaptureStation f(file.path.string());
    Station& s = f.s;
    double end = s.now() + 30;
    while (s.now() < end)
        if (!mainLoopPass(s)) s.io.idle(0.05);
    std::vector<std::string> heard;
    for (int i = 1; i <= s.tab.latestCount; ++i)
        heard.push_back(rtrim(left(s.tab.LatestList[i], 10)));
    EXPECT_EQ(heard, std::vector<std::string>(std::begin(calls), std::end(calls)));
}

}  // namespace
}  // namespace zolt::testing
