// Today's forms in the reception path: what is accepted whatever its destination, what is
// refused and counted, and what each form changes in the station's lists and traffic.
#include <gtest/gtest.h>

#include "lists/table_ops.h"
#include "tnc/receive.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

std::string latestOf(Station& s, const std::string& call) {
    std::string key = stationKey(call);
    for (int i = 1; i <= s.tab.latestCount; ++i)
        if (left(s.tab.LatestList[i], 10) == key) return rtrim(s.tab.LatestList[i]);
    return "";
}

std::string positOf(Station& s, const std::string& call) {
    std::string key = stationKey(call);
    for (int i = 1; i <= s.tab.positCount; ++i)
        if (left(s.tab.PositList[i], 10) == key) return rtrim(s.tab.PositList[i]);
    return "";
}

void hear(TncFixture& f, const std::string& line) {
    f.tnc->incoming += line + "\r";
    receivePackets(f.s);
}

const std::string kQ = "Q1AAA     201200 ";

struct Heard {
    const char* name;
    std::string line;
    std::string latest, posit;
    unsigned refused;
};

TEST(TodayDispatch, TodaysFormsAreTakenWhateverTheirDestination) {
    const Heard cases[] = {
        {"messaging position", "Q1AAA>XQZ001,WIDE1-1:=4903.50N/07201.75W-home", kQ + "home",
         kQ + "!******/4903.50N/07201.75W-home", 0},
        {"status", "Q1AAA>XQZ001:>Net at eight", kQ + ">Net at eight", "", 0},
        // A broken report of today's form to a destination of no interest is dropped and
        // counted; to a destination of interest its text is beacon text, as a broken report of
        // the older forms is.
        {"broken, no interest", "Q1AAA>XQZ001:=4960.00N/07201.75W-", "", "", 1},
        {"broken, of interest", "Q1AAA>ZOLT:=4960.00N/07201.75W-", kQ + "=4960.00N/07201.75W-", "",
         1},
        // Blanks for the last digits: the middle of the area, not 0 degrees 49 minutes, also
        // under the older marks.
        {"approximate", "Q1AAA>ZOLT:!49  .  N/072  .  W-x", kQ + "x",
         kQ + "!******/4930.00N/07230.00W-x", 0},
        {"approximate stamped", "Q1AAA>ZOLT:@201155z4903.  N/07201.  W>", kQ + "@201155/",
         kQ + "@201155z4903.50N/07201.50W>", 0},
        // A compressed position whose bytes put the older message and object marks in the tenth
        // character, to a destination of interest or not.
        {"compressed, colon tenth", "Q1AAA>XQZ001:!/5L!!<*e:>7P[", kQ + "088/036",
         kQ + "!******/4930.00N/07245.00W>088/036", 0},
        {"compressed, star tenth", "Q1AAA>ZOLT:=/5L!!<*e*>7P[", kQ + "088/036",
         kQ + "!******/4930.00N/07245.00W>088/036", 0},
        // An older fixed report still needs a destination of interest.
        {"older form", "Q1AAA>XQZ001:!4903.50N/07201.75W-x", "", "", 0},
        // An item's "!" is not the sender's own position; like an older object report, the
        // item's text is the new sender's first beacon text.
        {"item", "Q1AAA>XQZ001:)AID2!4100.00N\\07400.00Wa",
         kQ + "*******/" + std::string(31, ' ') + "<AAA>", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TncFixture f;
        hear(f, c.line);
        EXPECT_EQ(latestOf(f.s, "Q1AAA"), c.latest);
        EXPECT_EQ(positOf(f.s, "Q1AAA"), c.posit);
        EXPECT_EQ(f.s.tnc.todayRefused, c.refused);
    }
}

TEST(TodayDispatch, SpecialModeStillTakesOnlyItsOwnDestination) {
    TncFixture f;
    f.s.sw.spclOnly = true;
    hear(f, "Q1AAA>XQZ001:=4903.50N/07201.75W-home");
    EXPECT_EQ(f.s.tab.latestCount, 0);
}

TEST(TodayDispatch, WeatherWithoutPositionUpdatesAListedWeatherStation) {
    TncFixture f;
    hear(f, "Q9WX>XQZ001:=4736.25N/12219.80W_220/004t050");
    // Not yet a weather station: the text is only beacon text.
    hear(f, "Q8NOT>XQZ001:_01041230c090s010t070");
    EXPECT_EQ(positOf(f.s, "Q8NOT"), "");
    hear(f, "Q9WX>XQZ001:_01041230c090s010t-12r100");
    EXPECT_EQ(cols(positOf(f.s, "Q9WX"), 26, 80), "4736.25N/12219.80W_090/010/T-12/R10");
    EXPECT_EQ(f.s.tnc.logTag, "WX:");
}

TEST(TodayDispatch, AnEmergencyInTheDestinationIsShownAsAnAlarm) {
    TncFixture f;
    // Message bits 000: digits without their bits in the first three characters.
    hear(f, "Q2EMR>332UVT:`(_f\x1e\x1eO>/help");
    std::string line = positOf(f.s, "Q2EMR");
    EXPECT_EQ(cols(line, 26, 44), "3325.64N/11207.74W>");
    EXPECT_EQ(cols(line, 45, 66), "251/020 Emergency help");
    // A destination that begins "SP" is a position here, not a mark for special display.
    hear(f, "Q3SPC>SP2UVT:`(_f\x1e\x1eO>/");
    findPosit(f.s, stationKey("Q3SPC"));
    ASSERT_GT(f.s.op.positIndex, 0);
    EXPECT_EQ(f.s.tab.positMarked[f.s.op.positIndex], 0);
    findPosit(f.s, stationKey("Q2EMR"));
    ASSERT_GT(f.s.op.alarmIndex, 0);
    EXPECT_EQ(left(f.s.tab.PositList[f.s.op.alarmIndex], 10), stationKey("Q2EMR"));
    EXPECT_TRUE(f.s.op.alarmFired);
}

TEST(TodayDispatch, MessagesAreAnsweredInTheFormTheyCameIn) {
    TncFixture f;
    f.s.sw.xmitEnabled = true;
    hear(f, "Q1AAA>XQZ001,WIDE1-1::N0ME     :hello there{ab12");
    ASSERT_EQ(f.s.traffic.inCount, 1);
    EXPECT_EQ(f.s.traffic.IncomingList[1], "Q1AAA    :hello there");
    EXPECT_NE(f.tnc->all().find(":Q1AAA    :ackab12\r"), std::string::npos);
    // A one-character identifier stays on the line, as the older form keeps it.
    hear(f, "Q1AAA>XQZ001::N0ME     :second{7");
    EXPECT_EQ(f.s.traffic.IncomingList[2], "Q1AAA    :second{7");
    EXPECT_NE(f.tnc->all().find(":Q1AAA    :ack7\r"), std::string::npos);
    // Without an identifier there is nothing to answer.
    size_t writes = f.tnc->writes.size();
    hear(f, "Q1AAA>XQZ001::N0ME     :no number");
    EXPECT_EQ(f.s.traffic.inCount, 3);
    EXPECT_EQ(f.tnc->writes.size(), writes);
    // The older form is answered in the older form still.
    hear(f, "Q1AAA>ZOLT:N0ME     :old form{3");
    EXPECT_NE(f.tnc->all().find("Q1AAA    :ack3\r"), std::string::npos);
    EXPECT_EQ(f.tnc->all().find(":Q1AAA    :ack3\r"), std::string::npos);
}

TEST(TodayDispatch, AcksRejectsAndBulletinsGoWhereTheOlderOnesGo) {
    TncFixture f;
    auto& t = f.s.traffic;
    t.outCount = 2;
    t.OutgoingList[1] = "Q1AAA    :first{4";
    t.OutgoingList[2] = "Q2BBB    :other{5";
    hear(f, "Q1AAA>XQZ001::N0ME     :ack4");
    EXPECT_EQ(t.OutgoingList[1], "Q1AAA    *ACK* {4");
    // A reply-ack answers the line it names.
    hear(f, "Q2BBB>XQZ001::N0ME     :sure{MM}5");
    EXPECT_EQ(t.OutgoingList[2], "Q2BBB    *ACK* {5");
    // An identifier this station never gives cannot answer any of its lines.
    t.OutgoingList[1] = "Q1AAA    :again{4";
    hear(f, "Q1AAA>XQZ001::N0ME     :ack44");
    EXPECT_EQ(t.OutgoingList[1], "Q1AAA    :again{4");
    hear(f, "Q3CCC>XQZ001::BLN1     :Net tonight");
    ASSERT_EQ(t.bulletinCount, 1);
    EXPECT_EQ(rtrim(t.BulletinList[1]), "3CCC>BLN1:Net tonight");
    // Traffic between others reaches the mail ring.
    hear(f, "Q3CCC>XQZ001::Q4DDD    :see you{9");
    EXPECT_EQ(rtrim(t.MailRing[t.mailIndex]), "3CCC>4DDD:see you{9");
}

}  // namespace
}  // namespace zolt::testing
