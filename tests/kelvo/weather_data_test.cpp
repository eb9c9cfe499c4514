/*
 * Checks the weather path from a station's raw hex record to its outputs. A record is decoded into
 * a Reading, which then feeds the plausibility check, the change mask, the daily extremes, the
 * beacon and the answer text. Peak wind is merged into the raw line itself, before decoding, and
 * the log bytes are also built from the raw line. DecodeSettings carries the temperature
 * adjustment and speed factor that decoding and the log encoders share.
 */
#include "kelvo/weather_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolt::kelvo {
namespace {

// Builds the string byte by byte because expected records contain zeros, which would end an
// ordinary C string.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

const DecodeSettings kMph{56, 1.55f};
const DecodeSettings kKph{56, 1.0f};

TEST(StationRecord, DecodesEveryField) {
    // The fields are hex: direction 3, speed 0F = 15, temperature 7E = 126 less 56 = 70, then
    // month rain 0012 = 18 tenths and day rain 0003 = 3 tenths.
    Reading r = decodeRecord("\n*30F7E00120003\r", kMph, {});
    EXPECT_EQ(r.dirText, "ENE");
    EXPECT_EQ(r.dirDegrees, "68");
    EXPECT_EQ(r.windSpeed, 15);
    EXPECT_EQ(r.temperature, 70);
    EXPECT_DOUBLE_EQ(r.monthRain, 1.8);
    EXPECT_DOUBLE_EQ(r.dayRain, 0.3);
}

TEST(StationRecord, KilometreRecordsFollowTheSpeedSwitch) {
    // A "#" speed is divided by the factor: 1F = 31, and 31 / 1.55 = 20.
    EXPECT_EQ(decodeRecord("\n#31F7E00120003", kMph, {}).windSpeed, 20);
    EXPECT_EQ(decodeRecord("\n#31F7E00120003", kKph, {}).windSpeed, 31);
    // A "*" record is never divided.
    EXPECT_EQ(decodeRecord("\n*31F7E00120003", kMph, {}).windSpeed, 31);
}

TEST(StationRecord, UnknownDirectionKeepsTheLastDegrees) {
    Reading last;
    last.dirDegrees = "225";
    Reading r = decodeRecord("\n*a0F7E00120003", kMph, last);  // lower case is not in the table
    // The unknown character itself becomes the direction text, while the degrees come from the
    // reading passed in.
    EXPECT_EQ(r.dirText, "a");
    EXPECT_EQ(r.dirDegrees, "225");
    // Hex fields stop at the first non-digit; a field starting with one reads 0.
    EXPECT_EQ(decodeRecord("\n*0G57E", kMph, {}).windSpeed, 0);
    EXPECT_EQ(decodeRecord("\n*05G7E", kMph, {}).windSpeed, 5);
    // A short record reads its missing fields as 0.
    Reading shortOne = decodeRecord("\n*0", kMph, {});
    EXPECT_EQ(shortOne.temperature, -56);
    EXPECT_DOUBLE_EQ(shortOne.dayRain, 0);
}

TEST(StationRecord, RefusesImplausibleWindAndHeat) {
    EXPECT_FALSE(refusedReading(decodeRecord("\n*0647E", kMph, {})));  // 100 mph
    EXPECT_TRUE(refusedReading(decodeRecord("\n*0657E", kMph, {})));   // 101 mph
    // CE is 206, less 56 is 150. Both limits are inclusive, so only values above them are refused.
    EXPECT_FALSE(refusedReading(decodeRecord("\n*000CE", kMph, {})));  // 150 F
    EXPECT_TRUE(refusedReading(decodeRecord("\n*000CF", kMph, {})));   // 151 F
}

TEST(ChangeMask, Table) {
    struct Case {
        const char* name;
        const char* line;
        PreviousReading prev;
        int mask;
    };
    // Matches the first record exactly, so each mask shows only what that row changed.
    PreviousReading same{"ENE", 15, 70, 1.8, 0.3};
    const Case cases[] = {
        {"nothing", "\n*30F7E00120003", same, 0},
        {"temperature", "\n*30F7F00120003", same, 16},
        {"direction and speed", "\n*4107E00120003", same, 64 + 32},
        {"month rain", "\n*30F7E00130003", same, 8},
        {"first reading", "\n*30F7E00120003", PreviousReading{}, 64 + 32 + 16 + 8},
        {"day counter reset", "\n*30F7E00120000", same, 128},
        {"day counter reset with month change", "\n*30F7E00130000", same, 128},
        {"month counter reset", "\n*30F7E00000004", same, 128},
        {"day unchanged at zero", "\n*30F7E00120000", PreviousReading{"ENE", 15, 70, 1.8, 0}, 0},
    };
    for (const auto& c : cases) {
        Reading r = decodeRecord(c.line, kMph, {});
        // The bits are 64 direction, 32 speed, 16 temperature and 8 month rain. A rain counter
        // that falls to zero gives 128 alone, even when month rain changed too.
        EXPECT_EQ(changeMask(r, c.prev, c.line), c.mask) << c.name;
    }
}

TEST(Extremes, TiesMoveTheWindTimeAndLowStartsAt100) {
    // The low starts at 100 so that the first reading below it is taken, here 70.
    DailyExtremes x = freshExtremes("12-20-2026");
    EXPECT_EQ(x.loTemp, 100);
    Reading calm = decodeRecord("\n*0007E00000000", kMph, {});
    updateExtremes(x, calm, "01:00:00");
    EXPECT_EQ(x.hiWind, 0);
    EXPECT_EQ(x.hiWindTime, "01:00:00");  // 0 >= 0
    EXPECT_EQ(x.loTemp, 70);
    EXPECT_EQ(x.loTempTime, "01:00:00");
    EXPECT_EQ(x.hiTemp, 70);
    updateExtremes(x, calm, "02:00:00");
    EXPECT_EQ(x.hiWindTime, "02:00:00");
    EXPECT_EQ(x.hiTempTime, "01:00:00");  // not higher
    EXPECT_EQ(x.loTempTime, "01:00:00");  // not lower
}

TEST(PeakWind, StrongestRecordSinceTheCycleStays) {
    // Holds one direction digit and two hex speed digits. Both strings are passed on from call to
    // call: a stronger record replaces the peak, and a weaker one has its wind overwritten by it.
    std::string peak = "000";
    std::string line;
    for (const char* rec : {"\n*20A7E00000000\r", "\n*6197200000000\r", "\n*C0C7E00000000\r"}) {
        line = rec;
        applyPeakWind(line, peak);
    }
    // Speeds 10, 25 and 12: the last record carries 25 from direction 6 with its own readings.
    EXPECT_EQ(peak, "619");
    // Only direction and speed are replaced. The temperature stays 7E from the third record and
    // does not become the 72 of the strongest one.
    EXPECT_EQ(line, "\n*6197E00000000\r");
    Reading r = decodeRecord(line, kKph, {});
    EXPECT_EQ(r.windSpeed, 25);
    EXPECT_EQ(r.dirText, " SE");
    // A line cut short by noise holds no wind: the peak stays as it was.
    for (const char* cut : {"", "\n*", "\n*61"}) {
        line = cut;
        applyPeakWind(line, peak);
        EXPECT_EQ(peak, "619") << cut;
        EXPECT_EQ(line, cut);
    }
}

TEST(LogBytes, ChangeRecords) {
    std::string out;
    const std::string line = "\n*31F7E00120003\r";
    ASSERT_TRUE(changeRecordBytes(0, line, kMph, out));
    EXPECT_EQ(out, bytes({0}));
    ASSERT_TRUE(changeRecordBytes(16, line, kMph, out));
    // The temperature is stored as raw value less adjustment plus 56, so 126 stays 126 here,
    // followed by a zero byte.
    EXPECT_EQ(out, bytes({16, 126, 0}));
    ASSERT_TRUE(changeRecordBytes(8, line, kMph, out));
    EXPECT_EQ(out, bytes({8, 0, 18}));  // high byte first
    ASSERT_TRUE(changeRecordBytes(120, line, kMph, out));
    // The mask 120 is 64 + 32 + 16 + 8; the fields follow in the order direction, speed,
    // temperature, month rain.
    EXPECT_EQ(out, bytes({120, 3, 48, 126, 0, 0, 18}));  // 31 x 1.55 = 48
    ASSERT_TRUE(changeRecordBytes(32, line, kKph, out));
    EXPECT_EQ(out, bytes({32, 31}));
    // The temperature byte follows the adjustment.
    ASSERT_TRUE(changeRecordBytes(16, line, DecodeSettings{60, 1.55f}, out));
    EXPECT_EQ(out, bytes({16, 122, 0}));
}

TEST(LogBytes, FullRecordAndItsDateBytes) {
    std::string head, body;
    ASSERT_TRUE(fullRecordHead(43200, 3, 2, 1994, head));
    // The time is stored as half the seconds, low byte first: 43200 / 2 = 21600 = 84 x 256 + 96.
    EXPECT_EQ(head, bytes({240, 96, 84, 66, 48, 5}));
    ASSERT_TRUE(fullRecordHead(43200, 10, 15, 1994, head));
    EXPECT_EQ(head.substr(3, 2), bytes({15, 49}));
    ASSERT_TRUE(fullRecordHead(43200, 9, 15, 1994, head));
    EXPECT_EQ(head.substr(3, 2), bytes({15, 49}));
    ASSERT_TRUE(fullRecordHead(1, 8, 31, 2026, head));  // T = 0.5 rounds to the even 0
    EXPECT_EQ(head, bytes({240, 0, 0, 255, 112, 5}));
    ASSERT_TRUE(fullRecordBody("\n*31F7E01230456", kMph, body));
    // Here both rain counters come first, month then day, low byte first, unlike the change
    // record's high byte first.
    EXPECT_EQ(body, bytes({0x23, 0x01, 0x56, 0x04, 3, 48, 126, 0}));
}

TEST(LogBytes, ByteOutOfRangeFailsTheWholeRecord) {
    // Starts non-empty to show that a failure clears the output, so no stale or partial record is
    // left to be written.
    std::string out = "stale";
    // Speed 0xC0 x 1.55 = 298 does not fit a byte.
    EXPECT_FALSE(changeRecordBytes(32 + 16, "\n*3C07E", kMph, out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(fullRecordBody("\n*3107E", DecodeSettings{200, 1.55f}, out));  // 126-200+56 < 0
    EXPECT_EQ(out, "");
    // Each year adds two to the year byte: 48 for 1994, 112 for 2026, and so 260 for 2100, which
    // does not fit.
    EXPECT_FALSE(fullRecordHead(0, 1, 1, 2100, out));  // year byte 260
}

TEST(Beacon, TextForOrdinaryNegativeAndRainyWeather) {
    BeaconParts p{3, 14, 25, "4903.50N", "07201.75W", "Hello"};
    Reading r = decodeRecord("\n*A087800000000", kMph, {});
    EXPECT_EQ(beaconText(p, r), "@031425/4903.50N/07201.75W_225/008/T064/R000_WxStn  Hello");

    struct Case {
        int temperature;
        double rain;
        const char* tail;
    };
    // Temperatures are zero-filled to three places, even before a minus sign, so -5 gives "0-5".
    // Whole rain amounts are filled the same way, while 12.5 takes four places.
    const Case cases[] = {
        {-5, 0, "/T0-5/R000_"},   {-25, 0.5, "/T-25/R0.5_"}, {72, 1.2, "/T072/R1.2_"},
        {100, 10, "/T100/R010_"}, {0, 12.5, "/T000/R12.5_"},
    };
    for (const auto& c : cases) {
        r.temperature = c.temperature;
        r.dayRain = c.rain;
        std::string text = beaconText(p, r);
        EXPECT_NE(text.find(c.tail), std::string::npos) << text;
    }
}

TEST(Beacon, DirectionAlwaysFillsThreeColumns) {
    BeaconParts p{20, 0, 5, "4903.50N", "07201.75W", ""};
    Reading r = decodeRecord("\n*1087800000000", kMph, {});  // NNE, 23 degrees
    std::string text = beaconText(p, r);
    // Without the leading zero of "023", everything after the direction would move one column
    // left. An empty comment still leaves the two spaces.
    EXPECT_EQ(text, "@200005/4903.50N/07201.75W_023/008/T064/R000_WxStn  ");
    // A report starts at column 18 of a station line, so these are its columns 44, 48 and 52.
    EXPECT_EQ(text.substr(26, 1), "_");
    EXPECT_EQ(text.substr(30, 1), "/");
    EXPECT_EQ(text.substr(34, 2), "/T");
}

TEST(Answer, LinesOfAWeatherRequest) {
    const std::string line = "\n*10F7E00120003\r";
    Reading r = decodeRecord(line, kMph, {});
    // Set by hand after decoding, so the 72 in the answer can only come from the Reading; the raw
    // line still says 70.
    r.temperature = 72;
    DailyExtremes x = freshExtremes("12-20-2026");
    x.hiWind = 25;
    x.hiWindTime = "11:02:33";
    x.hiWindDir = " SW";
    x.hiTemp = 75;
    x.hiTempTime = "13:30:00";
    x.loTemp = -3;
    x.loTempTime = "05:15:59";
    auto lines = answerLines(r, x, line, "14:05:09", true, "Ver 4.5e");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CURRENT:  Wind NNE at 15 MPH               Temp 72 F at 14:05");
    // Times are cut to hours and minutes. A positive number has a blank where the minus sign would
    // go, hence "HI 75" but "LO-3".
    EXPECT_EQ(lines[1], "                SW at 25  MPH at 11:02      HI 75 F at 13:30" +
                            std::string(44, ' ') + "LO-3 F at 05:15");
    EXPECT_EQ(lines[2], "Rain Past 24 hrs: .3  inches   Month: 1.8  inches *******  Ver 4.5e");

    r.windSpeed = 0;
    auto shortForm = answerLines(r, x, line, "14:05:09", false, "Ver 4.5e");
    ASSERT_EQ(shortForm.size(), 1u);
    // With no wind, direction and speed give way to CALM; its 19 characters plus 24 spaces start
    // Temp at column 44.
    EXPECT_EQ(shortForm[0], "CURRENT:  Wind CALM" + std::string(24, ' ') + "Temp 72 F at 14:05");
}

TEST(ExtremesFile, LineRoundTrips) {
    DailyExtremes x = freshExtremes("12-20-2026");
    x.hiWind = 12;
    x.hiWindTime = "10:00:00";
    x.hiWindDir = " N ";
    x.loTemp = -7;
    // The quotes keep the blanks in " N ", which must survive the round trip. The untouched high
    // temperature is written as 0 with an empty time.
    EXPECT_EQ(extremesLine(x), "\"12-20-2026\",12,\"10:00:00\",\" N \",0,\"\",-7,\"\"");
    DailyExtremes back;
    ASSERT_TRUE(parseExtremesLine(extremesLine(x), back));
    EXPECT_EQ(back.hiWindDir, " N ");
    EXPECT_EQ(back.loTemp, -7);
    EXPECT_EQ(back.hiWind, 12);
    EXPECT_FALSE(parseExtremesLine("\"12-20-2026\",12", back));
    // A hand-edited file: the 16-bit values at their limits.
    ASSERT_TRUE(parseExtremesLine("\"12-20-2026\",1e20,\"\",\"\",-1e20,\"\",1e300,\"\"", back));
    // Values beyond the range are clamped, not refused. The limits must apply before conversion,
    // because turning an out-of-range double into an integer is undefined in C++.
    EXPECT_EQ(back.hiWind, 32767);
    EXPECT_EQ(back.hiTemp, -32768);
    EXPECT_EQ(back.loTemp, 32767);
}

}  // namespace
}  // namespace zolt::kelvo
