/*
 * Drives the new-user dialogue with typed answers and checks the station it leaves behind.
 * runDialogue queues the whole conversation before newUserSetup starts, so the answers must stand
 * in the order the questions come. One test takes the defaults, a table varies the answers, and
 * the last puts both devices on one port and reads the warning from a screen dump.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "forms/text.h"
#include "platform/script.h"
#include "setup/config.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt {
namespace {

// Runs the dialogue with the answers typed one after the other, each ended by ENTER.
void runDialogue(testing::TestStation& t, const std::vector<std::string>& answers) {
    // An empty answer still queues its ENTER, which takes the default of that question; without it
    // the following answers would slip one question forward.
    for (const auto& a : answers) t.type(a + "\r");
    newUserSetup(t.st());
    // A fatal assertion returns from this helper only, so the caller's own checks still run
    // afterwards.
    ASSERT_FALSE(t.io().keys().hasKey()) << "the dialogue asked fewer questions than expected";
}

TEST(NewUser, BuildsTheOwnLinesAndTheNewUserView) {
    testing::TestStation t;
    // Both stamps appear in the lines the dialogue builds: the nine-column call and a blank, then
    // "201200 ", then "@201200/" with its closing slash.
    t.st().op.rxStamp = "201200 ";
    t.st().op.ownStamp = "@201200/";
    // A centre other than 0 beforehand, so that the check for 0 below proves the dialogue reset
    // it.
    t.st().op.centerLat = 38;
    // The questions run: callsign, TNC port, baud rate, band, TNC type, clock, time zone, sensor
    // port. The call goes in as small letters to show that it is stored in capitals, padded to
    // nine.
    runDialogue(t, {"n3xyz", "", "", "", "", "", "", ""});
    const Station& s = t.st();
    EXPECT_EQ(s.cfg.myCall, "N3XYZ    ");
    EXPECT_EQ(rtrim(s.tab.PositList[0]), "N3XYZ     201200 @201200/0000.00N/00000.00W/NewUser");
    EXPECT_EQ(rtrim(s.tab.LatestList[0]), "N3XYZ     201200 @201200/ZOLT 6.0 on line.");
    EXPECT_EQ(s.tab.PositList[0].size(), 80u);
    EXPECT_EQ(s.tab.LatestList[0].size(), 120u);
    EXPECT_EQ(s.op.centerLat, 0);
    EXPECT_EQ(s.op.viewRange, 8192);
    EXPECT_TRUE(s.op.newUser);
    // Every default in brackets taken.
    EXPECT_TRUE(s.cfg.tncPresent);
    EXPECT_EQ(s.cfg.tncPort, "COM1:");
    EXPECT_EQ(s.cfg.tncBaud, "9600");
    EXPECT_FALSE(s.cfg.hfBand);
    EXPECT_EQ(s.cfg.unprotoPath, "RELAY");
    EXPECT_FALSE(s.cfg.tncAea || s.cfg.tncKam);
    EXPECT_FALSE(s.cfg.clockZulu);
    EXPECT_EQ(s.cfg.timeZone, -5);
    EXPECT_EQ(s.cfg.auxPort, "NONE");
    EXPECT_FALSE(s.cfg.gpsOn || s.cfg.wxOn || s.cfg.dfOn != 0);
}

TEST(NewUser, AnswersSetTheStationUp) {
    // The number of answers follows the branches taken. No TNC drops baud rate, band and type,
    // leaving five; a valid sensor port adds the device, a question that depends on the device and
    // two periods, making twelve.
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        std::function<void(const Station&)> check;
    } cases[] = {
        {"short callsign",
         {"AB", "", "", "", "", "", "", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.myCall, "NOCALL   "); }},
        {"no TNC",
         {"N3XYZ", "n", "", "", ""},
         [](const Station& s) {
             EXPECT_FALSE(s.cfg.tncPresent);
             EXPECT_EQ(s.cfg.tncPort, "NONE");
             EXPECT_FALSE(s.sw.xmitEnabled);
         }},
        {"HF KAM on COM2 at 1200",
         {"N3XYZ", "2", "1200", "HF", "KAM", "", "", ""},
         [](const Station& s) {
             EXPECT_EQ(s.cfg.tncPort, "COM2:");
             EXPECT_EQ(s.cfg.tncBaud, "1200");
             EXPECT_TRUE(s.cfg.hfBand);
             EXPECT_EQ(s.cfg.unprotoPath, "NONE");
             EXPECT_TRUE(s.cfg.tncKam);
             EXPECT_FALSE(s.cfg.tncAea);
         }},
        {"AEA, Zulu clock, Pacific time",
         {"N3XYZ", "1", "", "", "AEA", "Z", "-8", ""},
         [](const Station& s) {
             EXPECT_TRUE(s.cfg.tncAea);
             EXPECT_TRUE(s.cfg.clockZulu);
             // The next cases find the limits: 12 and -12 fall back to the default -5, while 11.5
             // is kept.
             EXPECT_EQ(s.cfg.timeZone, -8);
         }},
        {"time zone 12 is out of range",
         {"N3XYZ", "", "", "", "", "", "12", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, -5); }},
        {"time zone -12 is out of range",
         {"N3XYZ", "", "", "", "", "", "-12", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, -5); }},
        {"time zone 11.5 is taken",
         {"N3XYZ", "", "", "", "", "", "11.5", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, 11.5f); }},
        {"time zone that is no number",
         {"N3XYZ", "", "", "", "", "", "EST", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.timeZone, -5); }},
        {"GPS on COM2",
         {"N3XYZ", "", "", "", "", "", "", "2", "G", "", "", ""},
         [](const Station& s) {
             EXPECT_EQ(s.cfg.auxPort, "COM2:");
             EXPECT_TRUE(s.cfg.gpsOn);
             EXPECT_EQ(s.cfg.xmitPeriod, 300);
             EXPECT_EQ(s.cfg.auxBaud, "4800");
         }},
        {"GPS at 9600",
         {"N3XYZ", "", "", "", "", "", "", "2", "", "9600", "", ""},
         [](const Station& s) {
             // The device answer is empty here, so GPS is the default device, and 9600 answers the
             // question that follows it.
             EXPECT_TRUE(s.cfg.gpsOn);
             EXPECT_EQ(s.cfg.auxBaud, "9600");
         }},
        {"weather station with a 10ths gauge",
         {"N3XYZ", "", "", "", "", "", "", "2", "W", "10", "", ""},
         [](const Station& s) {
             EXPECT_TRUE(s.cfg.wxOn);
             EXPECT_EQ(s.cfg.auxBaud, "2400");
             EXPECT_EQ(s.cfg.refreshPeriod, 20);
             EXPECT_EQ(s.cfg.rainGauge, 10);
         }},
        {"weather station with an odd gauge answer",
         {"N3XYZ", "", "", "", "", "", "", "2", "W", "50", "", ""},
         [](const Station& s) { EXPECT_EQ(s.cfg.rainGauge, 0); }},
        {"Doppler Systems direction finder",
         {"N3XYZ", "", "", "", "", "", "", "2", "D", "D", "", ""},
         [](const Station& s) {
             // dfOn is a number, not a flag: 99 for this kind, -1 for the other, 0 for none, which
             // is why the other tests compare it with 0.
             EXPECT_EQ(s.cfg.dfOn, 99);
             EXPECT_EQ(s.cfg.auxBaud, "300");
             EXPECT_EQ(s.cfg.refreshPeriod, 10);
         }},
        {"other direction finder",
         {"N3XYZ", "", "", "", "", "", "", "2", "D", "V", "", ""},
         [](const Station& s) {
             EXPECT_EQ(s.cfg.dfOn, -1);
             EXPECT_EQ(s.cfg.auxBaud, "2400");
         }},
        {"sensor periods asked after the device answer",
         {"N3XYZ", "", "", "", "", "", "", "2", "W", "100", "2", "4"},
         [](const Station& s) {
             // A weather station is read at most every 5 s; packets go at most every 10 s.
             EXPECT_EQ(s.cfg.refreshPeriod, 5);
             EXPECT_EQ(s.cfg.xmitPeriod, 10);
             EXPECT_EQ(s.sw.posInterval, 2);
         }},
        {"sensor port answer that is no port",
         {"N3XYZ", "", "", "", "", "", "", "3"},
         [](const Station& s) { EXPECT_EQ(s.cfg.auxPort, "NONE"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh station for each case, so no setting from an earlier one can pass for a default.
        testing::TestStation t;
        runDialogue(t, c.answers);
        c.check(t.st());
    }
}

TEST(NewUser, BothDevicesOnOnePortIsAConflict) {
    testing::TestStation t;
    // The message stands until the map replaces it: read the screen while it does.
    auto dump = t.folder() / "screen.txt";
    auto script = std::make_unique<platform::Script>();
    script->loadText("wait 1\ntextdump " + dump.string() + "\n");
    t.io().setScript(std::move(script));
    // Port 1 goes to the TNC and again to the sensor. The conflict ends the questions there, so
    // eight answers are enough although a sensor port was named.
    runDialogue(t, {"N3XYZ", "1", "", "", "", "", "", "1"});
    EXPECT_NE(t.readFile("screen.txt").find("*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!"),
              std::string::npos);
    EXPECT_EQ(t.st().cfg.auxPort, "NONE");
    EXPECT_FALSE(t.st().cfg.gpsOn || t.st().cfg.wxOn || t.st().cfg.dfOn != 0);
}

}  // namespace
}  // namespace zolt
