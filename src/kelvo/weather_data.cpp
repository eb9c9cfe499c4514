/*
 * Takes a station record from its raw hex columns to what the node logs and transmits.
 * decodeRecord makes a Reading, which changeMask compares with the previous one and updateExtremes
 * and the text builders use; the log bytes are packed from the raw line instead. applyPeakWind
 * rewrites that line, so anything decoded or logged from it afterwards sees the peak wind. No
 * state is kept here: the caller owns the peak, the previous reading and the extremes.
 */
#include "kelvo/weather_data.h"

#include <cmath>

#include "forms/clock_text.h"
#include "kelvo/node_text.h"

namespace zolt::kelvo {

namespace {
struct Compass {
    char digit;
    const char* text;
    const char* degrees;
};
// The sixteen directions lie 22.5 degrees apart, rounded to whole degrees, with north as 360
// rather than 0. The names are padded to three characters to keep their width in the answer lines.
constexpr Compass kCompass[] = {
    {'0', " N ", "360"}, {'1', "NNE", "23"},  {'2', " NE", "45"},  {'3', "ENE", "68"},
    {'4', " E ", "90"},  {'5', "ESE", "113"}, {'6', " SE", "135"}, {'7', "SSE", "158"},
    {'8', " S ", "180"}, {'9', "SSW", "203"}, {'A', " SW", "225"}, {'B', "WSW", "248"},
    {'C', " W ", "270"}, {'D', "WNW", "293"}, {'E', " NW", "315"}, {'F', "NNW", "338"},
};

// The log holds the raw speed times the factor. With 1.55 a field of 0A gives 15.4999995, because
// the float lies just under 1.55, and so 15. The largest field that still fits a byte is A4: 164
// gives 254, but 165 gives 256 and the record is refused.
int speedByte(std::string_view line, const DecodeSettings& set) {
    return static_cast<int>(
        roundEven(hexValue(mid(line, 4, 2)) * static_cast<double>(set.speedFactor)));
}

// Appends a byte; false when it does not fit one.
bool put(std::string& bytes, long v) {
    if (v < 0 || v > 255) return false;
    bytes += static_cast<char>(static_cast<unsigned char>(v));
    return true;
}

std::string zeroLead(std::string s) {
    return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

std::string hhmm(const std::string& clockTime) {
    return std::string(mid(clockTime, 1, 5));
}
}  // namespace

const char* const kExtremesHeading =
    "Date    WnSpeed  WinTime  WinDir  HiTemp  HiTime LoTemp LoTime";

Reading decodeRecord(std::string_view line, const DecodeSettings& set, const Reading& last) {
    Reading r;
    r.dirDegrees = last.dirDegrees;
    r.dirText = mid(line, 3, 1);
    for (const auto& c : kCompass) {
        // The length test ends the matching once the digit has been replaced by a name. Without
        // it, digit 3 would become ENE, match the entry for E by its first letter and end up as
        // NW.
        if (r.dirText.size() == 1 && r.dirText[0] == c.digit) {
            r.dirText = c.text;
            r.dirDegrees = c.degrees;
        }
    }
    r.windSpeed = hexValue(mid(line, 4, 2));
    // Records marked # have their speed divided by the factor and rounded down: 1F is 31, which
    // becomes 20.
    if (mid(line, 2, 1) == "#")
        r.windSpeed =
            static_cast<int>(std::floor(r.windSpeed / static_cast<double>(set.speedFactor)));
    // With an adjustment of 56, a field of 80 is 128 - 56 = 72 degrees.
    r.temperature = hexValue(mid(line, 6, 2)) - set.tempAdjust;
    // Rain is counted in tenths: 007B is 123, or 12.3.
    r.monthRain = hexValue(mid(line, 8, 4)) / 10.0;
    r.dayRain = hexValue(mid(line, 12, 4)) / 10.0;
    return r;
}

bool refusedReading(const Reading& r) {
    return r.windSpeed > 100 || r.temperature > 150;
}

int changeMask(const Reading& r, const PreviousReading& prev, std::string_view line) {
    int mask = 0;
    if (r.dirText != prev.dirText) mask += kMaskDir;
    if (r.windSpeed != prev.windSpeed) mask += kMaskSpeed;
    if (r.temperature != prev.temperature) mask += kMaskTemp;
    int rain = r.monthRain != prev.monthRain ? kMaskRain : 0;
    // A counter reset to zero makes the next record a full one.
    if (r.dayRain != prev.dayRain && (mid(line, 8, 4) == "0000" || mid(line, 12, 4) == "0000"))
        rain = kMaskRainReset;
    return mask + rain;
}

void updateExtremes(DailyExtremes& x, const Reading& r, const std::string& clockTime) {
    // An equal wind counts as a new high, so the latest time and direction win, and a calm first
    // reading fills them in. The temperatures below need a strict change and keep the earliest
    // time.
    if (r.windSpeed >= x.hiWind) {
        x.hiWind = r.windSpeed;
        x.hiWindTime = clockTime;
        x.hiWindDir = r.dirText;
    }
    if (r.temperature > x.hiTemp) {
        x.hiTemp = r.temperature;
        x.hiTempTime = clockTime;
    }
    if (r.temperature < x.loTemp) {
        x.loTemp = r.temperature;
        x.loTempTime = clockTime;
    }
}

DailyExtremes freshExtremes(const std::string& date) {
    DailyExtremes x;
    x.extremesDate = date;
    return x;
}

void applyPeakWind(std::string& line, std::string& peak) {
    // A line too short to hold a wind (a record cut by noise) leaves the peak as it was.
    if (line.size() < 5) return;
    // The peak holds record positions 3-5, so its speed starts at its second character. With a
    // peak of A1F and a record holding 20A, 10 is below 31 and the record gets A1F, direction
    // included.
    int p = hexValue(mid(peak, 2, 2));
    int n = hexValue(mid(line, 4, 2));
    if (n < p) {
        for (size_t i = 0; i < 3 && 2 + i < line.size() && i < peak.size(); ++i)
            line[2 + i] = peak[i];
    } else {
        peak = mid(line, 3, 3);
    }
}

// The mask comes first and tells which fields follow, in this fixed order. Mask 48 with speed 0A,
// temperature 80 and the default settings gives 48, 15, 128, 0. The reset bit adds no bytes of its
// own.
bool changeRecordBytes(int mask, std::string_view line, const DecodeSettings& set,
                       std::string& bytes) {
    std::string out;
    bool ok = put(out, mask);
    if (ok && (mask & kMaskDir)) ok = put(out, hexValue(mid(line, 3, 1)));
    if (ok && (mask & kMaskSpeed)) ok = put(out, speedByte(line, set));
    // The stored value is the adjusted temperature plus 56, whatever the station's own offset: at
    // an adjustment of 60, field 80 is 68 degrees and is stored as 124.
    if (ok && (mask & kMaskTemp))
        ok = put(out, hexValue(mid(line, 6, 2)) - (set.tempAdjust - 56)) && put(out, 0);
    if (ok && (mask & kMaskRain))
        ok = put(out, hexValue(mid(line, 8, 2))) && put(out, hexValue(mid(line, 10, 2)));
    bytes = ok ? out : std::string();
    return ok;
}

bool fullRecordHead(double secondsSinceMidnight, int month, int day, int year, std::string& bytes) {
    // Time is kept in two-second steps, low byte first: noon is 21600, written as 96 and 84.
    long t = roundEven(secondsSinceMidnight / 2);
    long a = month <= 8 ? 32L * (month - 1) + day : day;
    // Years 1970 to 2097 fit the byte; 2098 gives 256 and the head is refused.
    long b = 2L * year - 3940 + (month >= 9 ? 1 : 0);
    std::string out;
    bool ok = put(out, 240) && put(out, t & 255) && put(out, t >> 8) && put(out, a) &&
              put(out, b) && put(out, 5);
    bytes = ok ? out : std::string();
    return ok;
}

bool fullRecordBody(std::string_view line, const DecodeSettings& set, std::string& bytes) {
    std::string out;
    // Both rain counters go low byte first here, the reverse of the change record: 007B is written
    // as 123, then 0.
    bool ok = put(out, hexValue(mid(line, 10, 2))) && put(out, hexValue(mid(line, 8, 2))) &&
              put(out, hexValue(mid(line, 14, 2))) && put(out, hexValue(mid(line, 12, 2))) &&
              put(out, hexValue(mid(line, 3, 1))) && put(out, speedByte(line, set)) &&
              put(out, hexValue(mid(line, 6, 2)) - set.tempAdjust + 56) && put(out, 0);
    bytes = ok ? out : std::string();
    return ok;
}

std::string beaconText(const BeaconParts& p, const Reading& r) {
    // Blanks are trimmed before zeroLead pads, so a wind of 7 is sent as 007.
    auto bare = [](double v) { return trim(numText(v)); };
    // The station reads the direction from three fixed columns, so it always has three digits.
    return "@" + dayHourMinText(p.day, p.hour, p.minute) + "/" + p.latitude + "/" + p.longitude +
           "_" + zeroLead(r.dirDegrees) + "/" + zeroLead(bare(r.windSpeed)) + "/T" +
           zeroLead(bare(r.temperature)) + "/R" + zeroLead(bare(r.dayRain)) + "_WxStn  " +
           p.freeText;
}

std::vector<std::string> answerLines(const Reading& r, const DailyExtremes& x,
                                     std::string_view line, const std::string& clockTime,
                                     bool longAnswer, const std::string& version) {
    std::vector<std::string> out;
    std::string wind = r.windSpeed > 0 ? r.dirText + " at" + numText(r.windSpeed) + "MPH"
                                       : std::string("CALM         ");
    out.push_back("CURRENT:  Wind " + wind + "               Temp" + numText(r.temperature) +
                  "F at " + hhmm(clockTime));
    if (longAnswer) {
        out.push_back("               " + x.hiWindDir + " at" + numText(x.hiWind) + " MPH at " +
                      hhmm(x.hiWindTime) + "      HI" + numText(x.hiTemp) + "F at " +
                      hhmm(x.hiTempTime) + std::string(44, ' ') + "LO" + numText(x.loTemp) +
                      "F at " + hhmm(x.loTempTime));
        // Rain is decoded again from the line passed in, so these two figures follow that line and
        // not the Reading.
        double day = hexValue(mid(line, 12, 4)) / 10.0;
        double month = hexValue(mid(line, 8, 4)) / 10.0;
        out.push_back("Rain Past 24 hrs:" + numText(day) + " inches" +
                      "   Month:" + numText(month) + " inches" + " *******  " + version);
    }
    return out;
}

std::string extremesLine(const DailyExtremes& x) {
    return quotedLine({x.extremesDate, long{x.hiWind}, x.hiWindTime, x.hiWindDir, long{x.hiTemp},
                       x.hiTempTime, long{x.loTemp}, x.loTempTime});
}

bool parseExtremesLine(std::string_view line, DailyExtremes& x) {
    auto v = splitFields(line);
    // The count is checked before anything is assigned, so a short line leaves the extremes
    // untouched. The order must match extremesLine.
    if (v.size() < 8) return false;
    // The extremes are 16-bit integers.
    auto num = [](const std::string& s) {
        return static_cast<int>(roundEven(valueWithin(s, -32768, 32767)));
    };
    x.extremesDate = v[0];
    x.hiWind = num(v[1]);
    x.hiWindTime = v[2];
    x.hiWindDir = v[3];
    x.hiTemp = num(v[4]);
    x.hiTempTime = v[5];
    x.loTemp = num(v[6]);
    x.loTempTime = v[7];
    return true;
}

}  // namespace zolt::kelvo
