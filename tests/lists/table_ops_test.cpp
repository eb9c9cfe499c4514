/*
 * Exercises the fixed-size station tables: adding, finding, evicting, removing, sorting and
 * clearing rows, plus the numbers kept beside the position lines. The fixture tests start with the
 * own station in row 0 and let others join from row 1, with the operations leaving the affected
 * row in op.latestIndex or op.positIndex. Parallel arrays share the row number, so a test gives a
 * station recognisable values, moves rows, and checks that the values moved too. The later tests
 * feed pseudo-random columns to the number reader and the line writer, and compare the results
 * with a slower calculation made straight from the text.
 */
#include "lists/table_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/posit_numbers.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/positions.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

// Numbers below 10 give a three-character name with the digit last, which the sorting test relies
// on to recover a station's number from its call.
std::string call(int i) {
    return "ST" + std::to_string(i);
}

// Starts with the own station's lines in row 0 of both lists while the counts cover only the other
// stations. SetUp refreshes the stamps first because addLatest and addPosit put the current stamp,
// 201200 in the expected texts, into new lines.
struct Tables : ::testing::Test {
    TestStation ts;
    Station& s = ts.st();
    void SetUp() override {
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    }
    // Depends on addLatest leaving op.latestIndex at the new row, since the packets are counted
    // there. With packets at 0 the station joins without touching its counts, which exposes
    // leftovers from an earlier holder of the row.
    void addStation(int i, int packets) {
        addLatest(s, stationKey(call(i)));
        for (int p = 0; p < packets; ++p) countHeard(s, s.op.latestIndex);
    }
};

TEST_F(Tables, SeventyNinthStationEvictsTheFirstWithItsCounts) {
    startHourSlot(s, 12);
    for (int i = 1; i <= 78; ++i) addStation(i, i % 7 + 1);
    // addStation gives no header text, so two are written by hand; after the eviction ST2's header
    // has to stand in row 1 in place of ST1's.
    s.tab.HeaderList[1] = padTo("ST1>ZOLT:", 80);
    s.tab.HeaderList[2] = padTo("ST2>ZOLT:", 80);
    addStation(79, 0);
    EXPECT_EQ(s.tab.latestCount, 78);
    EXPECT_EQ(s.op.latestIndex, 78);
    EXPECT_EQ(rtrim(s.tab.LatestList[1]), "ST2       201200 NEW");
    EXPECT_EQ(rtrim(s.tab.HeaderList[1]), "ST2>ZOLT:");
    EXPECT_EQ(rtrim(s.tab.LatestList[78]), "ST79      201200 NEW");
    // Row i now holds station i + 1, hence the shifted formula: row 1 shows ST2's 2 % 7 + 1 = 3
    // packets. ST78's 2 packets move to row 77, so row 78 must read 0 for the newcomer rather than
    // keep that 2.
    for (int i = 1; i <= 77; ++i) EXPECT_EQ(s.tab.HeardLog[1][i], (i + 1) % 7 + 1) << i;
    EXPECT_EQ(s.tab.HeardLog[1][78], 0);
    EXPECT_EQ(s.tnc.logTag, "Add:");
    for (int i = 0; i <= 80; ++i) EXPECT_EQ(s.tab.LatestList[i].size(), 120u);
}

TEST_F(Tables, DeletedStationLeavesNoCountsForTheNext) {
    startHourSlot(s, 12);
    for (int i = 1; i <= 3; ++i) addStation(i, 5 * i);
    // deleteLatest takes its row from op.latestIndex. Removing row 2 of the counts 5, 10, 15
    // brings ST3 and its 15 down from row 3.
    s.op.latestIndex = 2;
    deleteLatest(s);
    EXPECT_EQ(s.tab.latestCount, 2);
    EXPECT_EQ(rtrim(s.tab.LatestList[2]), "ST3       201200 NEW");
    EXPECT_EQ(s.tab.HeardLog[1][2], 15);
    addStation(4, 0);
    EXPECT_EQ(s.op.latestIndex, 3);
    // ST4 takes the row ST3 left. All 26 slots are checked because a count left in a single hour
    // would be credited to the wrong station.
    for (int h = 0; h < 26; ++h) EXPECT_EQ(s.tab.HeardLog[h][3], 0);
    s.op.latestIndex = 0;  // the own line stays
    deleteLatest(s);
    EXPECT_EQ(s.tab.latestCount, 3);
}

TEST_F(Tables, HeardCountsSaturateAndOpenSlotsByHour) {
    addStation(1, 3);
    EXPECT_EQ(s.tab.HeardLog[0][1], 3);  // before the first slot opens, slot 0 counts
    EXPECT_EQ(currentHourSlotLabel(s), 0);
    startHourSlot(s, 12);
    EXPECT_EQ(currentHourSlotLabel(s), 12);
    // The new slot starts from zero, apart from the 3 packets in slot 0, and 150 packets stop at
    // 99.
    for (int p = 0; p < 150; ++p) countHeard(s, 1);
    EXPECT_EQ(s.tab.HeardLog[1][1], 99);
    countHeard(s, 0);    // the own line is never counted
    countHeard(s, 200);  // nor anything outside the table
    // Row 0 of a slot holds its hour label, not a count. Had the own line been counted, the label
    // 12 would have become 13.
    EXPECT_EQ(s.tab.HeardLog[1][0], 12);
}

TEST_F(Tables, ThirtyHoursKeepTwentyThreeLabelledSlots) {
    addStation(1, 0);
    for (int h = 0; h < 30; ++h) {
        startHourSlot(s, (12 + h) % 24);
        countHeard(s, 1);
        // Together with the count above, hour h gets h + 1 packets, so a slot's count tells which
        // hour it came from.
        for (int k = 0; k < h; ++k) countHeard(s, 1);
    }
    EXPECT_EQ(s.tab.hourCount, 23);
    // Thirty slots opened with room for 23 means the first seven are gone. Slot 1 holds h = 7,
    // label 19 and 8 packets; slot 23 holds h = 29, label 17 and 30 packets.
    for (int slot = 1; slot <= 23; ++slot) {
        int h = slot + 6;  // hours 7..29 of the run survive
        EXPECT_EQ(s.tab.HeardLog[slot][0], (12 + h) % 24) << slot;
        EXPECT_EQ(s.tab.HeardLog[slot][1], std::min(99, h + 1)) << slot;
    }
    // The slot beyond the last labelled one must stay empty, or shifting the hours would have left
    // a copy behind.
    EXPECT_EQ(s.tab.HeardLog[24][1], 0);
}

TEST_F(Tables, FindLatestAndFindPositSearchTheOwnLineToo) {
    addStation(1, 0);
    findLatest(s, stationKey("N0ME"));
    EXPECT_EQ(s.op.latestIndex, 0);
    findLatest(s, stationKey("ST1"));
    EXPECT_EQ(s.op.latestIndex, 1);
    // The search is case-sensitive, and a miss sets the index to -1 instead of leaving the
    // previous hit in place.
    findLatest(s, stationKey("st1"));
    EXPECT_EQ(s.op.latestIndex, -1);
    findPosit(s, stationKey("N0ME"));
    EXPECT_EQ(s.op.positIndex, 0);
    // ST1 was added to the latest list only, so the position list must not find it.
    findPosit(s, stationKey("ST1"));
    EXPECT_EQ(s.op.positIndex, -1);
}

TEST_F(Tables, FullPositListDropsTheFirstWithItsValues) {
    for (int i = 1; i <= 78; ++i) {
        addPosit(s, stationKey(call(i)));
        // Marking only row 2 makes the shift visible: the mark has to turn up in row 1 after the
        // eviction.
        s.tab.positMarked[i] = i == 2 ? -1 : 0;
        s.tab.positXmitTime[i] = 1000 + i;
        s.tab.positXmitInterval[i] = 8 + i;
    }
    s.op.trackedIndex = 10;
    s.op.alarmIndex = 1;
    addPosit(s, stationKey("NEWONE"));
    EXPECT_EQ(s.tab.positCount, 78);
    EXPECT_EQ(s.op.positIndex, 78);
    EXPECT_EQ(rtrim(s.tab.PositList[1]), "ST2       201200 @******/0000.00N/00000.00W/000/000");
    EXPECT_EQ(s.tab.positMarked[1], -1);
    EXPECT_EQ(s.tab.positXmitTime[1], 1002);
    // ST78's interval of 86 moves down with its line to row 77.
    EXPECT_EQ(s.tab.positXmitInterval[77], 8 + 78);
    EXPECT_EQ(rtrim(s.tab.PositList[78]), "NEWONE    201200 @******/0000.00N/00000.00W/000/000");
    // The new entry gets a transmit time of 0 and an interval of 8, not the 1078 and 86 that ST78
    // had in this row.
    EXPECT_EQ(s.tab.positXmitTime[78], 0);
    EXPECT_EQ(s.tab.positXmitInterval[78], 8);
    // Index 10 named ST10, which now stands in row 9, so the tracked station stays the same.
    EXPECT_EQ(s.op.trackedIndex, 9);
    EXPECT_EQ(s.op.alarmIndex, 1);  // the removed index itself stays
}

TEST_F(Tables, RemovePositRenumbersTheIndicesAbove) {
    for (int i = 1; i <= 5; ++i) addPosit(s, stationKey(call(i)));
    s.op.trackedIndex = 3;
    s.op.alarmIndex = 4;
    s.op.hookedIndex = 2;
    removePosit(s, 3);
    EXPECT_EQ(s.tab.positCount, 4);
    EXPECT_EQ(s.op.trackedIndex, 3);  // now names the next station
    EXPECT_EQ(left(s.tab.PositList[3], 3), "ST4");
    EXPECT_EQ(s.op.alarmIndex, 3);
    EXPECT_EQ(s.op.hookedIndex, 2);
    // Row 0 is the own line and row 9 lies past the count; both requests leave the list as it is.
    removePosit(s, 0);
    removePosit(s, 9);
    EXPECT_EQ(s.tab.positCount, 4);
    // The row vacated at the end is blanked, so the last station does not appear twice.
    EXPECT_EQ(rtrim(s.tab.PositList[5]), "");
}

TEST_F(Tables, FullAllListDropsTheOldestAndAsksForTheLog) {
    for (int i = 1; i <= 79; ++i) appendAll(s, "line " + std::to_string(i));
    EXPECT_EQ(s.tab.allCount, 79);
    EXPECT_FALSE(s.files.logFlushRequested);
    s.tab.logMark = padTo("line 40", 120);  // the log has written up to here
    appendAll(s, "line 80");
    EXPECT_FALSE(s.files.logFlushRequested);
    EXPECT_EQ(rtrim(s.tab.AllList[1]), "line 2");
    EXPECT_EQ(rtrim(s.tab.AllList[79]), "line 80");
    s.tab.logMark = s.tab.AllList[2];
    appendAll(s, "line 81");
    EXPECT_TRUE(s.files.logFlushRequested);
    EXPECT_EQ(s.tab.allCount, 79);
    EXPECT_EQ(s.tab.AllList[79].size(), 120u);
}

TEST_F(Tables, ViewRingWrapsAfterTwentyOneLines) {
    for (int i = 0; i < 23; ++i) appendView(s, "raw " + std::to_string(i) + std::string(90, 'x'));
    EXPECT_EQ(s.tab.viewNext, 2);
    EXPECT_EQ(left(s.tab.ViewRing[0], 6), "raw 21");
    EXPECT_EQ(left(s.tab.ViewRing[20], 6), "raw 20");
    EXPECT_EQ(s.tab.ViewRing[0].size(), 80u);
    // Row 21 exists in the array but is not part of the ring, so it stays blank.
    EXPECT_EQ(rtrim(s.tab.ViewRing[21]), "");
}

TEST_F(Tables, OrderListsSortsByStampWithEverythingAttached) {
    startHourSlot(s, 12);
    // Sorted, these stamps run 010000, 190800, 201130, 201200, which puts the stations in the
    // order ST4, ST2, ST1, ST3.
    const char* stamps[] = {"201130", "190800", "201200", "010000"};
    for (int i = 0; i < 4; ++i) {
        addStation(i + 1, i + 1);
        putCols(s.tab.LatestList[i + 1], 11, stamps[i]);
        s.tab.HeaderList[i + 1] = padTo(call(i + 1) + ">ZOLT:", 80);
        addPosit(s, stationKey(call(i + 1)));
        putCols(s.tab.PositList[i + 1], 11, stamps[i]);
        s.tab.positXmitInterval[i + 1] = 100 + i + 1;
    }
    s.op.trackedIndex = 1;
    s.op.alarmIndex = 4;
    orderLists(s);
    const char* order[] = {"ST4", "ST2", "ST1", "ST3"};
    for (int i = 0; i < 4; ++i) {
        std::string c = order[i];
        EXPECT_EQ(left(s.tab.LatestList[i + 1], 3), c);
        EXPECT_EQ(left(s.tab.HeaderList[i + 1], 3), c);
        // The digit in the call is the station's packet count, and its interval is 100 more: ST4
        // must arrive in row 1 with 4 and 104.
        EXPECT_EQ(s.tab.HeardLog[1][i + 1], c[2] - '0');
        EXPECT_EQ(left(s.tab.PositList[i + 1], 3), c);
        EXPECT_EQ(s.tab.positXmitInterval[i + 1], 100 + c[2] - '0');
    }
    // The indices follow their stations through the sort: tracked goes from row 1 to row 3, alarm
    // from row 4 to row 1.
    EXPECT_EQ(left(s.tab.PositList[s.op.trackedIndex], 3), "ST1");
    EXPECT_EQ(left(s.tab.PositList[s.op.alarmIndex], 3), "ST4");
    EXPECT_NE(ts.screen().find("Now ordering POSITS list with latest last."), std::string::npos);
}

// The numbers kept beside each PositList line are those of the line, whatever moved it.
TEST_F(Tables, PositNumbersFollowTheirLinesThroughEveryOperation) {
    auto positLine = [&](int i, const char* day) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "%-10s%s1%02d @%s1%02dz%02d%02d.%02dN/%03d%02d.%02dW>%03d/%03d",
                      call(i).c_str(), day, i % 60, day, i % 60, 30 + i % 20, i % 60, i % 100,
                      70 + i % 9, (i * 7) % 60, i % 100, i % 360, i % 200);
        return padTo(text, 80);
    };
    // A failed ASSERT leaves only this lambda, not the test, so later steps still run and report
    // under their own names.
    auto expectInStep = [&](const char* after) {
        // The numbers as they are kept, not read again.
        for (int i = 0; i <= 80; ++i) {
            PositNumbers want = readPositNumbers(s.tab.PositList[i]), got = keptPositNumbers(s.tab, i);
            // Checks that the kept numbers were taken from the row's present text; equal values
            // alone could come from a different line.
            ASSERT_TRUE(got.readFrom(s.tab.PositList[i])) << after << ": line " << i;
            EXPECT_EQ(got.lat, want.lat) << after << ": line " << i;
            EXPECT_EQ(got.lon, want.lon) << after << ": line " << i;
            EXPECT_EQ(got.course, want.course) << after << ": line " << i;
            EXPECT_EQ(got.recvedHours, want.recvedHours) << after << ": line " << i;
        }
    };
    // SetUp wrote row 0 directly, so its numbers have to be noted here before expectInStep, which
    // looks at the kept ones without refreshing them.
    notePositLine(s.tab, 0);
    for (int i = 1; i <= 78; ++i) {
        addPosit(s, stationKey(call(i)));
        s.tnc.pendingPositLine = positLine(i, i % 2 ? "19" : "20");
        storePosition(s);
    }
    expectInStep("filling the list");
    addPosit(s, stationKey(call(79)));  // full: the first gives way
    expectInStep("the 79th station");
    // Removes one row from the middle, which shifts those above it, and then the last row, which
    // has nothing above it.
    removePosit(s, 30);
    removePosit(s, s.tab.positCount);
    expectInStep("removing");
    orderLists(s);
    expectInStep("ordering");
    // A line written over directly is read again when the map asks for it.
    s.tab.PositList[5].replace(25, 8, "4500.00N");
    // Offset 25 is column 26, where the latitude starts, so 4500.00N reads as 45 + 0 / 60. Unlike
    // keptPositNumbers, positNumbers notices that the text has changed.
    EXPECT_EQ(positNumbers(s.tab, 5).lat, 45.0);
    s.tab.positCount = 0;
    clearLists(s);
    expectInStep("clearing");
}

// The numbers are the values of their columns' texts, however oddly they are written.
TEST(PositNumbers, AreTheValuesOfTheirColumns) {
    // A fixed seed makes mt19937 give the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    const char chars[] = "0123456789.. -x%";
    for (int n = 0; n < 3000; ++n) {
        std::string line = padTo("N0ABC     201200 @201200/3858.80N/07629.00W-035/010", 80);
        // Only digit and decimal point columns are disturbed. The hemisphere letters and the
        // separator before the speed stay, so no sign change or missing motion enters the expected
        // values.
        for (int col : {11, 12, 13, 14, 15, 16, 26, 27, 28, 29, 30, 31, 32, 35,
                        36, 37, 38, 39, 40, 41, 42, 45, 46, 47, 49, 50, 51})
            if (rng() % 4 == 0) line[col - 1] = chars[rng() % (sizeof chars - 1)];
        auto v = [&](int a, int b) { return valueOf(cols(line, a, b)); };
        // A % anywhere in the course or speed columns makes that field 0, even with digits around
        // it.
        auto field = [&](int a, int b) {
            return cols(line, a, b).find('%') != std::string_view::npos ? 0 : v(a, b);
        };
        PositNumbers p = readPositNumbers(line);
        // The comparison of doubles is exact, so a reader that rounds differently fails. The
        // undisturbed line gives 38 + 58.80 / 60 = 38.98.
        ASSERT_EQ(p.lat, v(26, 27) + v(28, 32) / 60) << line;
        ASSERT_EQ(p.lon, v(35, 37) + v(38, 42) / 60) << line;
        // The stamp is day, hour and minute turned into hours: 201200 gives 20 * 24 + 12 + 0 / 60
        // = 492.
        ASSERT_EQ(p.recvedHours, v(11, 12) * 24 + v(13, 14) + v(15, 16) / 60) << line;
        ASSERT_EQ(p.course, field(45, 47)) << line;
        ASSERT_EQ(p.speed, field(49, 51)) << line;
    }
}

// Every field, the stamps and the motion included, read from whatever its columns hold: the
// digits of a stored line are read at once, anything else as the text's value.
TEST(PositNumbers, EveryFieldIsTheValueOfItsColumnsWhateverTheyHold) {
    std::mt19937 rng(11);
    const char chars[] = "0123456789.*e+- %";
    const char marks[] = "/@1x";
    for (int n = 0; n < 5000; ++n) {
        std::string line = padTo("N0ABC     201200 @201200/3858.80N/07629.00W-035/010", 80);
        for (int col = 11; col <= 51; ++col) {
            // These columns hold the separators, hemisphere letters and symbol; those that matter
            // to the values are varied separately below.
            if (col == 17 || col == 18 || col == 25 || col == 33 || col == 34 || col == 43 ||
                col == 44 || col == 48)
                continue;
            if (rng() % 6 == 0) line[col - 1] = chars[rng() % (sizeof chars - 1)];
        }
        // Column 48 decides how the motion is read: x means none, so course and speed are 0, while
        // 1 adds 1000 to the speed, making 010 read as 1010.
        line[47] = marks[rng() % (sizeof marks - 1)];
        if (rng() % 4 == 0) line.replace(18, 6, "******");  // a report without its own time
        if (rng() % 2) line[32] = 'S';
        if (rng() % 2) line[42] = 'E';
        auto v = [&](int a, int b) { return valueOf(cols(line, a, b)); };
        auto field = [&](int a, int b) {
            return cols(line, a, b).find('%') != std::string_view::npos ? 0 : v(a, b);
        };
        auto hours = [&](int c) { return v(c, c + 1) * 24 + v(c + 2, c + 3) + v(c + 4, c + 5) / 60; };
        double lat = v(26, 27) + v(28, 32) / 60, lon = v(35, 37) + v(38, 42) / 60;
        bool motion = line[47] != 'x';
        PositNumbers p = readPositNumbers(line);
        // South and east are negative here, so west longitudes are positive.
        ASSERT_EQ(p.lat, line[32] == 'S' ? -lat : lat) << line;
        ASSERT_EQ(p.lon, line[42] == 'E' ? -lon : lon) << line;
        ASSERT_EQ(p.recvedHours, hours(11)) << line;
        ASSERT_EQ(p.enteredHours, hours(19)) << line;
        // latText and lonText are the plain values of the columns, without the division by 60 or
        // the hemisphere's sign: 3858.80 stays 3858.8 even with an S.
        ASSERT_EQ(p.latText, v(26, 32)) << line;
        ASSERT_EQ(p.lonText, v(35, 42)) << line;
        ASSERT_EQ(p.hasMotion, motion) << line;
        ASSERT_EQ(p.course, motion ? field(45, 47) : 0) << line;
        ASSERT_EQ(p.speed, motion ? field(49, 51) + (line[47] == '1' ? 1000 : 0) : 0) << line;
        ASSERT_TRUE(p.readFrom(line)) << line;
    }
}

// A keyed line written over the room a line has is the line built part by part, whatever the
// widths, and when its key or text comes out of the line itself.
TEST(KeyedLines, WrittenInPlaceAsBuiltPartByPart) {
    // The reference layout: key cut or padded to 10 columns, stamp to 7, then the rest, all fitted
    // to the width. A negative width counts as 0, and one below 17 cuts into the key or stamp.
    auto built = [](std::string key, std::string stamp, std::string rest, int width) {
        key.resize(10, ' ');
        stamp = stamp.substr(0, 7);
        stamp.resize(7, ' ');
        std::string l = key + stamp + rest;
        l.resize(static_cast<size_t>(std::max(width, 0)), ' ');
        return l;
    };
    std::mt19937 rng(3);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto text = [&](int most) {
        std::string t;
        for (int i = pick(0, most); i > 0; --i) t += static_cast<char>('A' + pick(0, 25));
        return t;
    };
    for (int n = 0; n < 5000; ++n) {
        // Three quarters of the rounds use the real widths 80 and 120; the others run from -1 to
        // 30, where the line ends inside its fixed columns or is empty.
        int width = pick(0, 3) ? (pick(0, 1) ? 80 : 120) : pick(-1, 30);
        // The line may start at exactly its width or at any length up to 130, so the writer meets
        // too little room as well as too much.
        std::string line = pick(0, 3) ? padTo(text(60), std::max(width, 0)) : text(130);
        std::string key = text(14), stamp = text(9), rest = text(130);
        std::string want;
        int own = pick(0, 4);  // 1..3: that part is read out of the line
        std::string_view k = key, st = stamp, r = rest;
        auto piece = [&](size_t most) {
            // An empty line has no valid last index to pick from, so the start is 0 and the piece
            // is empty.
            size_t at = line.empty() ? 0 : static_cast<size_t>(pick(0, static_cast<int>(line.size()) - 1));
            return std::string_view(line).substr(at, most);
        };
        if (own == 1) k = piece(12);
        if (own == 2) st = piece(8);
        if (own == 3) r = piece(100);
        // Has to come before writeKeyedLine: one of the views may point into line, whose text the
        // call overwrites.
        want = built(std::string(k), std::string(st), std::string(r), width);
        writeKeyedLine(line, k, st, r, width);
        ASSERT_EQ(line, want) << "width " << width << " own " << own;
    }
}

// A new entry's numbers are those of its line, whatever stamp the line was given.
TEST_F(Tables, ANewEntrysNumbersAreThoseOfItsLine) {
    std::mt19937 rng(9);
    const char chars[] = "0123456789 .*x%";
    // Compares the source text and its length besides the values, so numbers kept for a different
    // line do not pass.
    auto same = [](const PositNumbers& a, const PositNumbers& b) {
        return a.type == b.type && a.symbol == b.symbol && a.lat == b.lat && a.lon == b.lon &&
               a.course == b.course && a.speed == b.speed && a.hasMotion == b.hasMotion &&
               a.recvedHours == b.recvedHours && a.enteredHours == b.enteredHours &&
               a.zoneMark == b.zoneMark && a.latText == b.latText && a.lonText == b.lonText &&
               a.sourceLength == b.sourceLength && a.source == b.source;
    };
    // From the 79th entry on the list is full, so most rounds also go through the eviction of the
    // first row.
    for (int n = 0; n < 400; ++n) {
        std::string stamp;
        // Stamps are 0 to 9 characters long, shorter or longer than the six digits of a normal
        // one, and mostly digits so that well-formed numbers occur too.
        for (int i = static_cast<int>(rng() % 10); i > 0; --i)
            stamp += rng() % 3 ? chars[rng() % 10] : chars[rng() % (sizeof chars - 1)];
        s.op.rxStamp = stamp;
        addPosit(s, stationKey(call(n)));
        int i = s.op.positIndex;
        ASSERT_TRUE(same(keptPositNumbers(s.tab, i), readPositNumbers(s.tab.PositList.line(i))))
            << "stamp \"" << stamp << "\"";
    }
}

TEST_F(Tables, ClearListsKeepsTheOwnLines) {
    startHourSlot(s, 12);
    for (int i = 1; i <= 3; ++i) {
        addStation(i, 2);
        addPosit(s, stationKey(call(i)));
        s.tab.positMarked[i] = -1;
        appendAll(s, call(i));
    }
    s.op.trackedIndex = 2;
    clearLists(s);
    EXPECT_EQ(s.tab.latestCount, 0);
    EXPECT_EQ(s.tab.positCount, 0);
    EXPECT_EQ(s.tab.allCount, 0);
    EXPECT_EQ(s.tab.hourCount, 0);
    EXPECT_EQ(s.op.trackedIndex, -1);
    EXPECT_EQ(rtrim(s.tab.LatestList[1]), "");
    // Cleared rows are blanks at full width, not empty strings, so writing to a column stays
    // within the row.
    EXPECT_EQ(s.tab.LatestList[1].size(), 120u);
    EXPECT_EQ(s.tab.HeardLog[1][1], 0);
    EXPECT_EQ(s.tab.positMarked[1], 0);
    EXPECT_EQ(left(s.tab.LatestList[0], 4), "N0ME");
    EXPECT_EQ(left(s.tab.PositList[0], 4), "N0ME");
    EXPECT_EQ(rtrim(s.tab.AllList[1]), "ST1");  // only the count is reset
}

}  // namespace
}  // namespace zolt::testing
