#pragma once
// The weather station's data: decoding an Ultimeter II record, change detection, the day's
// extremes, the bytes of the binary log, and the texts the node transmits. Pure functions
// over values, so the node's loop only decides when they run.
#include <string>
#include <string_view>
#include <vector>

namespace zolt::kelvo {

// A record as the node holds it: position 1 is the LF that ended the previous record,
// 2 the record mark, 3 direction, 4-5 speed, 6-7 temperature, 8-11 and 12-15 rain.
struct Reading {
    std::string dirText;
    std::string dirDegrees;
    int windSpeed = 0;
    int temperature = 0;
    double monthRain = 0;
    double dayRain = 0;
};

// What the change mask compares against.
struct PreviousReading {
    std::string dirText;
    int windSpeed = 0;
    int temperature = 0;
    double monthRain = 0;
    double dayRain = 0;
};

struct DailyExtremes {
    std::string extremesDate;
    int hiWind = 0;
    std::string hiWindTime, hiWindDir;
    int hiTemp = 0;
    std::string hiTempTime;
    int loTemp = 100;
    std::string loTempTime;
};

// Per-record settings of the run.
struct DecodeSettings {
    int tempAdjust = 56;
    float speedFactor = 1.55f;
};

constexpr int kMaskRainReset = 128, kMaskDir = 64, kMaskSpeed = 32, kMaskTemp = 16, kMaskRain = 8;

// Steps 1-4 of a reading; dirDegrees is kept from `last` when the digit is not in the table.
Reading decodeRecord(std::string_view line, const DecodeSettings& set, const Reading& last);
bool refusedReading(const Reading& r);  // wind above 100 or temperature above 150
int changeMask(const Reading& r, const PreviousReading& prev, std::string_view line);
void updateExtremes(DailyExtremes& x, const Reading& r, const std::string& clockTime);
DailyExtremes freshExtremes(const std::string& date);

// The strongest wind since the last cycle stays in the record: the record's positions 3-5
// are replaced by `peak` when weaker, else they become the new peak.
void applyPeakWind(std::string& line, std::string& peak);

// Log bytes. False when a byte falls outside 0-255; `bytes` then holds nothing of the record.
bool changeRecordBytes(int mask, std::string_view line, const DecodeSettings& set,
                       std::string& bytes);
bool fullRecordHead(double secondsSinceMidnight, int month, int day, int year, std::string& bytes);
bool fullRecordBody(std::string_view line, const DecodeSettings& set, std::string& bytes);

struct BeaconParts {
    int day = 1, hour = 0, minute = 0;
    std::string latitude, longitude, freeText;
};
std::string beaconText(const BeaconParts& p, const Reading& r);

// The lines of a "//WX" answer; the long form adds the extremes and the rain.
std::vector<std::string> answerLines(const Reading& r, const DailyExtremes& x,
                                     std::string_view line, const std::string& clockTime,
                                     bool longAnswer, const std::string& version);

// WX.DAT and WX.HST.
extern const char* const kExtremesHeading;
std::string extremesLine(const DailyExtremes& x);
bool parseExtremesLine(std::string_view line, DailyExtremes& x);

}  // namespace zolt::kelvo
