// Ultimeter II records: from the own weather station on the sensor port, and as raw packets
// of other stations.
#include "weather/wx_record.h"

#include <gtest/gtest.h>

#include "forms/text.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"
#include "weather/wx_station.h"

namespace zolt::testing {
namespace {

// A record as read from the port: the line feed before it, the mark, the direction digit,
// speed, temperature + 56, the month's rain and the rain counter.
std::string record(const std::string& body) {
    return "\n" + body;
}
std::string rec(const std::string& dirSpeedTemp, const std::string& counter = "0000",
                char mark = '*') {
    return mark + dirSpeedTemp + "0000" + counter;
}

TEST(WxRecord, FieldsOfARecord) {
    struct Case {
        const char* name;
        std::string body;
        std::string wx;  // columns 44 on, without the tag
    } cases[] = {
        {"south-west, 8 mph, 72 F", rec("A0880"), "_225/008/T072"},
        {"north is 360", rec("00880"), "_360/008/T072"},
        {"east", rec("40880"), "_090/008/T072"},
        {"km/h record", rec("42038", "0000", '#'), "_090/020/T000"},
        {"below zero", rec("40030"), "_090/000/T-08"},
        {"far below zero", rec("F0000"), "_337/000/T-56"},
        {"strongest wind and heat", rec("AFFFF"), "_225/255/T199"},
        {"lower case and noise count as 0", rec("a0g8z"), "_360/000/T072"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TncFixture f;
        std::string wx = decodeStationRecord(f.s, record(c.body), kRemoteGauge);
        EXPECT_EQ(wx, c.wx + "/U-II(auto)" + std::string(8, ' '));
    }
}

TEST(WxRecord, RainOfTheLastHourAndDay) {
    struct Step {
        int hour, minute;
        std::string counter;  // hundredths of an inch
        std::string rain;
    } steps[] = {
        {12, 5, "00C8", "/R00"},       // the first record starts the rings
        {12, 15, "00D2", "/R01/P01"},  // 10 counts more: one tenth
        {12, 17, "00DC", "/R02/P02"},
        {13, 20, "00FA", "/R05/P05"},
        // A counter that went back (the station was reset) shows no rain rather than less.
        {13, 21, "0000", "/R00"},
    };
    TncFixture f;
    for (const auto& st : steps) {
        f.ts.clock().setCivil(2026, 12, 20, st.hour, st.minute, 0);
        EXPECT_EQ(decodeStationRecord(f.s, record(rec("A0880", st.counter)), 100),
                  "_225/008/T072" + st.rain + "/U-II(auto)        ")
            << st.hour << ":" << st.minute;
    }
    // No gauge: no rain fields.
    EXPECT_EQ(decodeStationRecord(f.s, record(rec("A0880", "00FA")), 0),
              "_225/008/T072/U-II(auto)        ");
}

TEST(WxRecord, ChangeOrWindAlarmBringsTheReportForward) {
    struct Case {
        const char* name;
        float windAlarm;
        double dueIn;  // seconds to the next report before the record
        bool forward;
    } cases[] = {
        {"unchanged, wind below the alarm", 20, 500, false},
        {"wind above the alarm", 5, 500, true},
        {"wind above the alarm, but due soon anyway", 5, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TncFixture f;
        f.s.cfg.xmitPeriod = 300;
        f.s.cfg.windAlarm = c.windAlarm;
        decodeStationRecord(f.s, record(rec("A0880")), 0);  // the reading before
        f.s.tm.nextPosTime = f.s.now() + c.dueIn;
        decodeStationRecord(f.s, record(rec("A0880")), 0);
        EXPECT_EQ(f.s.tm.nextPosTime < f.s.now(), c.forward);
    }
    TncFixture f;
    f.s.cfg.windAlarm = 50;
    f.s.tm.nextPosTime = f.s.now() + 900;
    decodeStationRecord(f.s, record(rec("A0880")), 0);
    f.s.tm.nextPosTime = f.s.now() + 900;
    decodeStationRecord(f.s, record(rec("A0881")), 0);
    EXPECT_LT(f.s.tm.nextPosTime, f.s.now()) << "the temperature changed";
    // Another station's weather changes nothing of the own schedule.
    f.s.tm.nextPosTime = f.s.now() + 900;
    decodeStationRecord(f.s, record(rec("AFF00")), kRemoteGauge);
    EXPECT_GT(f.s.tm.nextPosTime, f.s.now());
}

TEST(WxStation, RecordBecomesTheOwnWeather) {
    TncFixture f;
    f.s.cfg.wxOn = true;
    f.ts.com2().open(2400);
    f.s.tab.PositList[0] =
        padTo("N0ME      201200 @201155/3858.80N/07628.80W_000/000/T050/U-II(auto)", 80);
    f.ts.com2().feed(rec("A0880") + "\r\n" + rec("A0880") + "\r\n" + rec("A0881") + "\r\n*A088");
    readWeatherStation(f.s);
    EXPECT_EQ(rtrim(f.s.tnc.pendingPositLine),
              "N0ME      201200 @201200/3858.80N/07628.80W_225/008/T073/U-II(auto)")
        << "the last whole record";
    EXPECT_EQ(rtrim(f.ts.row(1)).substr(16), " N0ME     225:08 MPH 073\u00b0F");
}

TEST(WxStation, HalfARecordIsOnlyShown) {
    TncFixture f;
    f.ts.com2().open(2400);
    const std::string own = padTo("N0ME      201200 @201155/3858.80N/07628.80W_000/000/T050", 80);
    f.s.tab.PositList[0] = own;
    f.ts.com2().feed("\n*A0880000\r\n" + rec("A0880") + "0\r");
    readWeatherStation(f.s);
    EXPECT_EQ(f.s.tnc.pendingPositLine, own);
    EXPECT_EQ(rtrim(f.ts.row(1)).substr(16), " *A0880000");
}

TEST(WxPacket, RawRecordOfAListedWeatherStationUpdatesItsLine) {
    TncFixture f;
    processLine(f.s, "N0WX>ZOLT:@201155/3858.80N/07628.80W_180/004/T060/R000_WxStn  Test Hill");
    processLine(f.s, "N0WX>ZOLT:" + rec("A0880"));
    EXPECT_EQ(rtrim(f.s.tab.PositList[1]),
              "N0WX      201200 @201200/3858.80N/07628.80W_225/008/T072/U-II(remote)");
    // "#" records may be of any length, their speed in km/h.
    processLine(f.s, "N0WX>ZOLT:#40F80");
    EXPECT_EQ(rtrim(f.s.tab.PositList[1]),
              "N0WX      201200 @201200/3858.80N/07628.80W_090/009/T072/U-II(remote)");
}

}  // namespace
}  // namespace zolt::testing
