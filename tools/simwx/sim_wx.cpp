/*
 * Turns weather values into fixed-width hexadecimal records and serves them as a serial device.
 * Opening the device sets the first due second; fill then appends one record for each second due,
 * passing the base weather through weatherAt and record.
 */
#include "simwx/sim_wx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zolt::simwx {

namespace {
long clip(double v, long lo, long hi) {
    return std::clamp(static_cast<long>(std::lround(v)), lo, hi);
}
}  // namespace

std::string record(const Weather& w) {
    double speed = w.kph ? w.windMph * 1.609344 : w.windMph;
    char buf[32];
    // Clipping keeps each number within its field, so the text is 16 characters and fits buf. 72 F
    // goes out as 128, hex 80, and 1.5 inches of rain as 15, hex 000F.
    std::snprintf(buf, sizeof buf, "%c%lX%02lX%02lX%04lX%04lX\r\n", w.kph ? '#' : '*',
                  clip(w.direction, 0, 15), clip(speed, 0, 255), clip(w.tempF + 56, 0, 255),
                  clip(w.monthRain * 10, 0, 65535), clip(w.dayRain * 10, 0, 65535));
    return buf;
}

bool parsePattern(const std::string& name, Pattern& out) {
    if (name == "steady") {
        out = Pattern::Steady;
    } else if (name == "vary") {
        out = Pattern::Varying;
    } else {
        return false;
    }
    return true;
}

Weather weatherAt(const Weather& base, Pattern pattern, double seconds) {
    if (pattern == Pattern::Steady) return base;
    Weather w = base;
    // Gusts every few seconds over a slower swing, and a wind that veers through the hour.
    double t = seconds;
    w.windMph =
        std::max(0.0, base.windMph * (1 + 0.4 * std::sin(t / 7.0) + 0.2 * std::sin(t / 1.3)));
    // The mask wraps around north: 15 + 2 = 17 becomes 1, and -1 becomes 15.
    w.direction = static_cast<int>(std::lround(base.direction + 2 * std::sin(t / 600.0))) & 15;
    w.tempF = base.tempF + 3 * std::sin(t / 1800.0);
    return w;
}

bool SimWxSerial::doOpen(int) {
    next_ = std::floor(clock_.wallTime()) + 1;
    return true;
}

bool SimWxSerial::fill(std::string& rx) {
    double now = clock_.wallTime();
    // After a gap of over a minute only the latest 60 records are made up, from floor(now) - 59 to
    // floor(now).
    if (now - next_ > 60) next_ = std::floor(now) - 59;
    while (next_ <= now) {
        rx += record(weatherAt(base, pattern, next_));
        next_ += 1;
    }
    return true;
}

}  // namespace zolt::simwx
