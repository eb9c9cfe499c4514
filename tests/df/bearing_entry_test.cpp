// Bearings, signal reports and power-height-gain typed for the own line.
#include "df/bearing_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/keyboard.h"
#include "app/main_loop.h"
#include "forms/text.h"
#include "objects/position_entry.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

// Columns count from 1: the symbol is in 44, course and speed in 45 to 51, and the free text
// starts at 52.
const std::string kOwn =
    padTo("N0ABC     201200 @201200/3858.80N/07628.80W-300/000Home near the creek", 80);

class BearingEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        refreshStamps(s);
        s.tab.PositList[0] = kOwn;
    }
    // Queues typed answers, each ended with ENTER.
    void answers(std::initializer_list<const char*> lines) {
        // The answers are only queued, so they must all be in place before the call that reads
        // them. An empty answer queues a bare ENTER, which takes the prompt's default.
        for (const char* l : lines) {
            t.type(l);
            t.key("ENTER");
        }
    }
    // The line is passed by value, so kOwn stays intact. A test that needs the result in the
    // station's table stores it there itself.
    std::string entered(std::initializer_list<const char*> lines, std::string line = kOwn) {
        answers(lines);
        enterDfBearing(s, line);
        return line;
    }
    TestStation t;
    // This reference is bound from t, so t must be declared before it.
    Station& s = t.st();
};

TEST_F(BearingEntry, BearingForms) {
    // The variation is added to a bearing ending in M: 100 - 8 gives 092, and 5 - 8 = -3 wraps to
    // 357.
    s.cfg.magVar = -8;
    const struct {
        const char* answer;
        const char* course;
        const char* bearing;
    } cases[] = {
        {"45R", "300", "345"},
        {"350r", "020", "010"},
        {"100M", "300", "092"},
        {"225", "300", "225"},
        {"360", "300", "360"},
        // Kept in whole degrees on the circle: no sign or point goes on the air.
        {"-45", "300", "315"},
        {"45.6", "300", "046"},
        {"5M", "300", "357"},
    };
    // A bearing ending in R or r is relative to the course: 45 + 300 = 345, and 350 + 20 = 370
    // wraps to 010.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string own = kOwn;
        // std::string counts from 0, so index 44 is column 45, where the course begins.
        own.replace(44, 3, c.course);
        std::string line = entered({c.answer, "", "P", ""}, own);
        EXPECT_EQ(cols(line, 53, 55), c.bearing);
        EXPECT_EQ(cols(line, 45, 51), c.course + std::string("/000")) << "course and speed stay";
    }
}

TEST_F(BearingEntry, ManualBearingWithQualityAndFrequency) {
    double now = s.now();
    std::string line = entered({"225", "5", "T", "146.52"});
    EXPECT_EQ(cols(line, 44, 44), "\\");
    // The quality is the last digit of the second group, so 5 gives 905. A typed frequency turns
    // the ending "QAL" into "QA on 146.52".
    EXPECT_EQ(colsFrom(line, 52), padTo("/225/905/DF-BRG/QA on 146.52", 29));
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(s.df.dfTime, now) << "temporary";
    EXPECT_EQ(s.tm.nextPosTime, now);
    EXPECT_EQ(s.sw.posInterval, 5);
    EXPECT_EQ(t.row(23), std::string(80, ' ')) << "the prompt row is closed";

    // An empty quality counts as 8. The values 9, 12 and 0 all turn the whole group into 000.
    for (auto [quality, group] :
         {std::pair{"", "908"}, {"9", "000"}, {"12", "000"}, {"0", "000"}}) {
        line = entered({"90", quality, "P", ""});
        EXPECT_EQ(rtrim(colsFrom(line, 52)), "/090/" + std::string(group) + "/DF-BRG/QAL")
            << quality;
        // The temporary entry above set this timer, so the first round shows that a permanent one
        // clears it.
        EXPECT_EQ(s.df.dfTime, 0) << "permanent";
    }
}

TEST_F(BearingEntry, OmniReportAsksForTheSignal) {
    for (const char* omni : {"", "0"}) {
        std::string line = entered({omni, "7", "", "", ""});
        // These 16 columns replace course, speed and the first nine characters of the free text;
        // column 61 onward is untouched.
        EXPECT_EQ(cols(line, 45, 60), "DFS7130/000/000/") << omni;
        EXPECT_EQ(cols(line, 44, 44), "-") << "the symbol stays";
        EXPECT_EQ(colsFrom(line, 61), colsFrom(kOwn, 61));
    }
}

TEST_F(BearingEntry, ABearingEndsWeatherReporting) {
    s.cfg.wxOn = true;
    entered({"270", "", "", ""});
    EXPECT_FALSE(s.cfg.wxOn);
    EXPECT_NE(t.row(23).find("Your WX reporting is NOW OFF."), std::string::npos);
    EXPECT_EQ(t.speaker().tones.size(), 2u);
}

// The four digits are the square root of the power, the doublings of height above 10, the gain,
// and the direction in steps of 45 degrees. For 25, 40, 6 and 90 this gives 5, 2, 6 and 2. Each
// digit is held within 0 to 9, so a direction of 1000 gives 9.
TEST_F(BearingEntry, PowerHeightGain) {
    const struct {
        PhgMode mode;
        bool newFormat;
        std::initializer_list<const char*> answers;
        const char* text;
    } cases[] = {
        {PhgMode::Power, true, {"25", "40", "6", "90"}, "PHG5262/"},
        {PhgMode::Power, false, {"25", "40", "6", "90"}, "Pwr5262/"},
        {PhgMode::Power, false, {"", "", "", ""}, "Pwr3130/"},
        {PhgMode::Signal, true, {"4", "", "", ""}, "DFS4130/"},
        // Each field one digit, whatever is typed.
        {PhgMode::Signal, false, {"12", "1", "2.5", "1000"}, "DFS9029/"},
        {PhgMode::Power, false, {"-5", "-10", "-3", "-90"}, "Pwr0000/"},
        // A strength below 0 is a station that did not hear it.
        {PhgMode::Signal, false, {"-3", "", "", ""}, "DFS0130/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The format changes the prefix of a power report between "PHG" and "Pwr"; a signal report
        // starts with "DFS" in both.
        s.tnc.newStampFormat = c.newFormat;
        answers(c.answers);
        std::string line = kOwn;
        enterPhg(s, c.mode, line);
        EXPECT_EQ(cols(line, 45, 52), c.text);
        EXPECT_EQ(colsFrom(line, 53), colsFrom(kOwn, 53));
    }
}

TEST_F(BearingEntry, TemporaryBearingCanceledAfterThreeHours) {
    s.tab.PositList[0] = entered({"225", "", "T", ""});
    // The two steps bracket the limit: 10 seconds short of three hours the bearing stays, 10
    // seconds past it is canceled.
    t.clock().advance(3 * 3600 - 10);
    cancelOldBearing(s);
    EXPECT_EQ(cols(s.tab.PositList[0], 53, 55), "225");
    t.clock().advance(20);
    cancelOldBearing(s);
    EXPECT_EQ(rtrim(colsFrom(s.tab.PositList[0], 45)), "Beam heading canceled after 3 hours");
    EXPECT_EQ(s.df.dfTime, 0);

    // A permanent entry leaves dfTime at 0, which must mean "no timer" and not a bearing of great
    // age.
    s.tab.PositList[0] = entered({"225", "", "P", ""});
    t.clock().advance(5 * 3600);
    cancelOldBearing(s);
    EXPECT_EQ(cols(s.tab.PositList[0], 53, 55), "225") << "a permanent bearing stays";
}

TEST_F(BearingEntry, TheHourlyJobCancels) {
    s.cfg.tncPresent = false;
    s.sw.xmitEnabled = false;
    s.tab.PositList[0] = entered({"225", "", "T", ""});
    // Backdating has to follow the entry, which sets dfTime to the current time.
    s.df.dfTime = s.now() - 4 * 3600;
    periodicJob(s);  // the first job of the run opens an hour slot
    EXPECT_EQ(rtrim(colsFrom(s.tab.PositList[0], 45)), "Beam heading canceled after 3 hours");
}

TEST_F(BearingEntry, AnObjectsBearingComesFromThePositionEditorAndLeavesTheOwnStation) {
    s.cfg.wxOn = true;
    std::string object =
        padTo("FOX1      201100 +201100/3900.00N/07600.00W\\000/000/000/000/Test Hill", 80);
    // Keys are read in the order queued, so the menu's ENTER must come before the answers.
    t.key("ENTER");  // the symbol menu: the direction-finding symbol stays
    // Bearing, quality, temporary, frequency; then comment, day-time and the confirmation.
    answers({"45", "3", "", "", "", "", "y"});
    // The checks below mean something only if the editor accepted the entry, so a refusal stops
    // the test here.
    ASSERT_TRUE(editPositionReport(s, object));
    EXPECT_EQ(cols(object, 44, 70), "\\000/000/045/903/DF-BRG/QAL");
    EXPECT_EQ(s.df.dfTime, 0) << "no timer for the own line";
    EXPECT_TRUE(s.cfg.wxOn) << "the own station keeps reporting weather";
    EXPECT_EQ(s.tab.PositList[0], kOwn);
}

TEST_F(BearingEntry, InputsMenuStoresTheOwnLine) {
    t.key("I");
    t.key("d");
    answers({"135", "6", "P", ""});
    // One step handles the menu keys and all the queued answers.
    keyboardStep(s);
    EXPECT_EQ(cols(s.tab.PositList[0], 52, 70), "/135/906/DF-BRG/QAL");
    t.key("I");
    t.key("p");
    answers({"100", "", "", ""});
    keyboardStep(s);
    // The square root of 100 is 10, held to 9. The report ends in column 52, so it overwrites the
    // slash before the bearing with its own.
    EXPECT_EQ(cols(s.tab.PositList[0], 45, 52), "Pwr9130/");
}

}  // namespace
}  // namespace zolt::testing
