// Object reports from the air: stored as reports from the objects themselves, killed objects,
// objects of stations not yet heard, and damaged reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "tnc/capture_station.h"
#include "tnc/receive.h"

namespace zolt::testing {
namespace {

const std::string kCapture =
    std::string(ZOLT_SOURCE_DIR) + "/tests/objects/fixtures/object_reports.cap";

// An 80-column PositList line: `start`, spaces, and the reporter's tag in columns 76-80.
std::string tagged(const std::string& start, const std::string& reporter) {
    return padTo(start, 75) + "<" + reporter + ">";
}

TEST(ObjectReports, CaptureLeavesThePrescribedPositsLines) {
    CaptureStation f(kCapture);
    f.run(400);
    auto& t = f.s.tab;
    struct Want {
        int index;
        std::string line;
    } want[] = {
        {1, padTo("KD9XYZ    201200 @201159/3858.68N/07629.52W-Home", 80)},
        // Moved, then killed: the last report stands, with type '-'.
        {2, tagged("BALLOON   201200 -201203z3901.00N/07631.00WO", "XYZ")},
        // From a station heard first through its object.
        {3, tagged("TENT1     201200 *201205/3857.50N/07628.50W;Field day", "NEW")},
    };
    ASSERT_EQ(t.positCount, 3);
    for (const auto& w : want) {
        SCOPED_TRACE(w.line);
        ASSERT_EQ(t.PositList[w.index].size(), 80u);
        for (int c = 1; c <= 80; ++c)
            EXPECT_EQ(t.PositList[w.index][c - 1], w.line[c - 1]) << "column " << c;
    }
    // Every report that moved an entry is in the track memory, the kill (which did not) is not.
    std::vector<std::string> track;
    for (int i = 1; i <= t.trackCount; ++i) track.push_back(rtrim(t.TrackHistory[i]));
    std::vector<std::string> wantTrack = {
        "KD9XYZ    201200 @201159/3858.68N/07629.52W-Home",
        rtrim(tagged("BALLOON   201200 *201200z3859.00N/07630.00WO", "XYZ")),
        rtrim(
            tagged("BALLOON   201200 *201201z3901.00N/07631.00WO020/015 Test Hill launch", "XYZ")),
        rtrim(tagged("TENT1     201200 *201202/3857.00N/07628.00W;Field day", "NEW")),
        rtrim(tagged("TENT1     201200 *201205/3857.50N/07628.50W;Field day", "NEW")),
    };
    EXPECT_EQ(track, wantTrack);

    // The reporters are listed under their own calls with their own texts; the reporter of the
    // killed object nobody knew is not listed at all.
    EXPECT_EQ(rtrim(t.LatestList[f.latestIndex("KD9XYZ    ")]), "KD9XYZ    201200 @201159/Home");
    int n0new = f.latestIndex("N0NEW     ");
    ASSERT_GT(n0new, 0);
    EXPECT_EQ(left(t.LatestList[n0new], 34), "N0NEW     201200 *201202/Field day");
    EXPECT_EQ(f.latestIndex("KB0ABC    "), -1);
    EXPECT_EQ(f.latestIndex("BALLOON   "), -1);
    EXPECT_EQ(f.posit("GHOST     "), "");
    EXPECT_EQ(t.latestCount, 2);
}

struct ObjectReceiver : ::testing::Test {
    TestStation ts;
    Station& s = ts.st();
    void SetUp() override {
        s.cfg.quiet = true;
        s.op.rxStamp = "201200 ";
        s.op.dayHourMin = "201200";
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
        processLine(s, "KD9XYZ>ZOLT:@201159/3858.68N/07629.52W-Home");
        processLine(s, "KD9XYZ>ZOLT:BALLOON  *201200z3859.00N/07630.00WO");
    }
    // Every line of both tables is its full width and every entry has a key.
    void expectInShape() {
        for (int i = 0; i <= s.tab.positCount; ++i) {
            EXPECT_EQ(s.tab.PositList[i].size(), 80u) << i;
            EXPECT_NE(rtrim(left(s.tab.PositList[i], 10)), "") << i;
        }
        for (int i = 0; i <= s.tab.latestCount; ++i) {
            EXPECT_EQ(s.tab.LatestList[i].size(), 120u) << i;
            EXPECT_NE(rtrim(left(s.tab.LatestList[i], 10)), "") << i;
        }
    }
};

TEST_F(ObjectReceiver, KilledObjectOfAStationNobodyKnowsIsOnlyLogged) {
    processLine(s, "KB0ABC>ZOLT:GHOST    _201204z3855.00N/07625.00WO");
    EXPECT_EQ(s.tnc.logTag, "Kll:");
    EXPECT_EQ(ts.row(25).substr(0, 4), "Kll:");
    EXPECT_EQ(s.tab.positCount, 2);
    EXPECT_EQ(s.tab.latestCount, 1);
    // A known reporter killing an object nobody listed: the same.
    processLine(s, "KD9XYZ>ZOLT:GHOST    _201204z3855.00N/07625.00WO");
    EXPECT_EQ(s.tnc.logTag, "Kll:");
    EXPECT_EQ(s.tab.positCount, 2);
}

TEST_F(ObjectReceiver, DamagedReportsLeaveTheListsInShape) {
    const std::string balloon = rtrim(s.tab.PositList[2]);
    struct Case {
        const char* name;
        std::string info;
        std::string newPosit;     // a new entry's line, or "" when none is made
        std::string beaconAfter;  // how KD9XYZ's LATEST line starts afterwards, "": unchanged
    } cases[] = {
        {"no name", "         *201205z3856.00N/07626.00W/", "",
         "KD9XYZ    201200          *201205z3856.00N/07626.00W/"},
        {"the own call as its name", "N0ME     *201205z3856.00N/07626.00W/", "",
         "KD9XYZ    201200 N0ME     *201205z3856.00N/07626.00W/"},
        {"cut short", "SHORT    *2012", "", "KD9XYZ    201200 SHORT    *2012"},
        {"no / as 26th character", "NOSLASH  *201205z3856.00N\\07626.00W/", "",
         "KD9XYZ    201200 NOSLASH  *201205z3856.00N\\07626.00W/"},
        {"damaged time mark", "BADTIME  *2012a5x3856.00N/07626.00W/", "",
         "KD9XYZ    201200 *2012a5x3856.00N/07626.00W/"},
        {"damaged position", "SMUDGE   *201205z38A6.0xN/0762#.00W/",
         tagged("SMUDGE    201200 *201205z38A6.0xN/0762#.00W/", "XYZ"), ""},
        {"only the marks", "BARE     *", "", "KD9XYZ    201200 BARE     *"},
    };
    int count = s.tab.positCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = s.tab.LatestList[1];
        processLine(s, "KD9XYZ>ZOLT:" + c.info);
        if (!c.newPosit.empty()) {
            ++count;
            EXPECT_EQ(s.tab.PositList[count], c.newPosit);
        }
        EXPECT_EQ(s.tab.positCount, count);
        EXPECT_EQ(rtrim(s.tab.PositList[2]), balloon);
        EXPECT_EQ(rtrim(s.tab.PositList[0]), "N0ME      201200 @201200/4903.50N/07201.75W-000/000");
        EXPECT_EQ(left(s.tab.LatestList[1], 10), "KD9XYZ    ");
        if (c.beaconAfter.empty())
            EXPECT_EQ(s.tab.LatestList[1], before);
        else
            EXPECT_EQ(left(s.tab.LatestList[1], static_cast<int>(c.beaconAfter.size())),
                      c.beaconAfter);
        EXPECT_EQ(s.tab.latestCount, 1);
        expectInShape();
    }
}

TEST_F(ObjectReceiver, FullTableDropsItsOldestEntryForANewObject) {
    for (int i = s.tab.positCount + 1; i <= 78; ++i)
        processLine(s, "N" + std::to_string(i % 10) + "TST" + std::to_string(i) +
                           ">ZOLT:!3900.00N/07600.00W-");
    ASSERT_EQ(s.tab.positCount, 78);
    // An own object and the tracked station keep their places as the list moves up.
    s.tab.PositList[10][17] = '+';
    s.tab.positXmitInterval[10] = 41.5;
    s.tab.positXmitTime[10] = 1234;
    std::string own = s.tab.PositList[10];
    std::string tracked = s.tab.PositList[20];
    s.op.trackedIndex = 20;
    processLine(s, "KD9XYZ>ZOLT:NEWOBJ   *201206z3856.00N/07626.00W/");
    EXPECT_EQ(s.tab.positCount, 78);
    EXPECT_EQ(left(s.tab.PositList[78], 10), "NEWOBJ    ");
    EXPECT_EQ(left(s.tab.PositList[1], 10), "BALLOON   ");  // KD9XYZ, the oldest, made room
    EXPECT_EQ(s.tab.PositList[9], own);
    EXPECT_EQ(s.tab.positXmitInterval[9], 41.5);
    EXPECT_EQ(s.tab.positXmitTime[9], 1234);
    EXPECT_EQ(s.op.trackedIndex, 19);
    EXPECT_EQ(s.tab.PositList[19], tracked);
    expectInShape();
}

}  // namespace
}  // namespace zolt::testing
