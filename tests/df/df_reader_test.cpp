// Raw bearings of the two direction-finder designs averaged into the own line.
#include "df/df_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/text.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

const std::string kOwn =
    padTo("N0ABC     201200 @201200/3858.80N/07628.80W-123/045Home near the creek", 80);

class DopplerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s.cfg.dfOn = 99;
        s.cfg.auxPort = "COM2:";
        s.cfg.refreshPeriod = 10;
        refreshStamps(s);
        s.tab.PositList[0] = kOwn;
        t.com2().open(300);
    }
    // One poll with `raw` waiting on the sensor port; the line it produced.
    std::string poll(const std::string& raw, double elapsed = 10) {
        t.com2().readAll();  // what an earlier poll left
        t.com2().feed(raw);
        std::string line;
        result = readDopplerDf(s, line, elapsed);
        return line;
    }
    static std::string times(const std::string& record, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += record;
        return r;
    }
    TestStation t;
    Station& s = t.st();
    std::string result;
};

// The factor 57.3 degrees per radian and the truncation of the average put an exact bearing
// up to one degree low: 225 reads 224.
TEST_F(DopplerTest, DopplerSystemsRecordsAveraged) {
    const struct {
        const char* name;
        std::string raw;
        float refresh;
        const char* result;
    } cases[] = {
        // Three agreeing samples (the fourth stays for the next poll: fewer than 6 wait).
        {"three agree", times("225\r", 4), 2, "224/608"},
        {"a spread", "090\r090\r092\r088\r090\r", 10, "090/107"},
        {"either side of north", "350,010\r350,", 2, "360/407"},
        // The formula gives -1 here; the bearing stays on the circle.
        {"a hair past north", times("360.025\r", 4), 10, "359/108"},
        {"out of range skipped", "999\r361\r180\r180\r180\r180\r", 10, "180/108"},
        // Garbled and empty records are no bearing (they would read as north).
        {"garbled skipped", "X5Z\r\r,,270\r\n270\r\n270\r\n270\r\n", 10, "269/108"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.cfg.refreshPeriod = c.refresh;
        std::string line = poll(c.raw);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(line.substr(43, 1), "\\");
        EXPECT_EQ(rtrim(colsFrom(line, 52)), "/" + std::string(c.result) + "/DSInc DF");
        EXPECT_EQ(left(line, 43), left(kOwn, 43));
        EXPECT_EQ(cols(line, 45, 51), cols(kOwn, 45, 51)) << "course and speed stay";
    }
}

TEST_F(DopplerTest, VorkaCharacters) {
    s.cfg.dfOn = -1;
    s.cfg.refreshPeriod = 2;
    const struct {
        const char* raw;
        const char* result;
    } cases[] = {
        {"JJJJ", "224/208"},  // "J" is 225
        {"Dd", "180/100"},    // 90 and 270 cancel: quality 0
        // "l" is 90 counted back from 360, "@" and the grave accent are north; the rest is
        // no bearing.
        {"l@?z\x01`", "026/104"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        std::string line = poll(c.raw);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rtrim(colsFrom(line, 52)), "/" + std::string(c.result) + "/VORKA DF");
    }
}

TEST_F(DopplerTest, NoUsableSampleChangesNothing) {
    std::string line = poll("999\r777\r999\r");
    EXPECT_EQ(result, "none");
    EXPECT_EQ(line, kOwn);
    s.cfg.dfOn = -1;
    line = poll("xyz123!!");
    EXPECT_EQ(result, "none");
    EXPECT_EQ(line, kOwn);
    EXPECT_NE(t.row(1).find(" DF Bearing/Hits-Quality = none"), std::string::npos);
}

TEST_F(DopplerTest, AStaleBacklogGoesFirst) {
    // 256 characters wait: the first 80 (twenty bearings of north) are discarded unread.
    std::string line = poll(times("000\r", 20) + times("180\r", 44));
    EXPECT_EQ(result, "180/808");
}

TEST_F(DopplerTest, ReadoutCourseAndSchedule) {
    double due = s.tm.nextPosTime;
    poll(times("090\r", 4));
    EXPECT_EQ(s.tm.nextPosTime, due) << "a poll soon after the last sends nothing early";
    EXPECT_NE(t.row(1).find(" DF Bearing/Hits-Quality = 090/108"), std::string::npos);
    s.cfg.gpsOn = true;  // the bearing is then relative to the own course (123)
    poll(times("090\r", 4), 601);
    EXPECT_EQ(result, "213/108");
    EXPECT_NEAR(s.tm.nextPosTime, s.now() - 1, 1e-6) << "a long gap sends the report at once";
    poll(times("270\r", 4));
    EXPECT_EQ(result, "032/108");  // 269 + 123 - 360
}

}  // namespace
}  // namespace zolt::testing
