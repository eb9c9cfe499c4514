#include "weather/wx_record.h"

#include <algorithm>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/station.h"

namespace zolt {

namespace {
// One upper-case hexadecimal digit; any other character is 0.
int digit(std::string_view record, int pos) {
    std::string_view c = mid(record, pos, 1);
    if (c.empty()) return 0;
    if (c[0] >= '0' && c[0] <= '9') return c[0] - '0';
    if (c[0] >= 'A' && c[0] <= 'F') return c[0] - 'A' + 10;
    return 0;
}

std::string temperatureText(int t) {
    return t >= 0 ? zeroPad(t, 3) : "-" + std::string(right(zeroPad(-t, 2), 2));
}

// Rain in the last hour and the last 24 hours from the counter, in tenths of an inch.
std::string rainText(Station& s, long counter) {
    auto& hourRing = s.wx.rainHourRing;
    auto& dayRing = s.wx.rainDayRing;
    auto now = s.io.clock().civil();
    int m = now.minute / 10, h = now.hour;
    auto c = static_cast<int>(counter);
    if (hourRing[7] == 9) {
        std::fill(hourRing.begin(), hourRing.begin() + 6, c);
        hourRing[7] = m;
        std::fill(dayRing.begin(), dayRing.begin() + 25, c);
        dayRing[26] = h;
    }
    // A counter that went back (the station was reset) or a flood beyond the two digits is
    // shown at the limit rather than as a wrong number.
    long lastHour = std::clamp(c - hourRing[m], 0, 99), lastDay = std::clamp(c - dayRing[h], 0, 99);
    std::string text = "/R" + zeroPad(lastHour, 2);
    if (lastDay != 0) text += "/P" + zeroPad(lastDay, 2);
    if (m != hourRing[7]) {
        hourRing[hourRing[7]] = c;
        hourRing[7] = m;
    }
    if (h != dayRing[26]) {
        dayRing[dayRing[26]] = c;
        dayRing[26] = h;
    }
    return text;
}
}  // namespace

std::string decodeStationRecord(Station& s, std::string_view record, int gauge) {
    auto dir = static_cast<long>(basicInt(digit(record, 3) * 22.5));
    std::string dirText = dir == 0 ? "360" : zeroPad(dir, 3);
    long speed = digit(record, 4) * 16 + digit(record, 5);
    if (mid(record, 2, 1) == "#") speed = static_cast<long>(basicInt(speed / 1.6));
    int temp = digit(record, 6) * 16 + digit(record, 7) - 56;
    std::string rain;
    if (gauge != 0 && gauge != kRemoteGauge) {
        long counter = digit(record, 12) * 4096 + digit(record, 13) * 256 + digit(record, 14) * 16 +
                       digit(record, 15);
        rain = rainText(s, counter * 10 / gauge);
    }
    std::string result = "_" + dirText + "/" + zeroPad(speed, 3) + "/T" + temperatureText(temp) +
                         rain + "/U-II(auto)" + spaces(8);
    if (gauge == kRemoteGauge) return result;
    // Anything after the wind changed, or the wind is above the alarm: the report goes now,
    // unless it is due soon anyway.
    auto& wx = s.wx;
    bool changed = colsFrom(result, 10) != colsFrom(wx.lastWxText, 10);
    if ((changed || speed > s.cfg.windAlarm) &&
        elapsed(s.tm.nextPosTime, s.now(), s.cfg.xmitPeriod))
        s.tm.nextPosTime = s.now() - 1;
    wx.lastWxText = result;
    return result;
}

}  // namespace zolt
