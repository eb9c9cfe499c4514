/*
 * Turns a description of the weather into the text records of a simulated station. weatherAt works
 * out the weather of a given second from the base weather, and record prints it as one line of
 * fixed length; neither keeps state, so the same second gives the same record. The options parsed
 * for a device supply its base weather and pattern.
 */
#include "sim/sim_wx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zolt::simwx {

namespace {
long clip(double v, long lo, long hi) {
    // Clipping keeps each hex field at its printed width; a speed of 300 would take three digits
    // and shift the rest of the record.
    return std::clamp(static_cast<long>(std::lround(v)), lo, hi);
}
}  // namespace

std::string record(const Weather& w) {
    double speed = w.kph ? w.windMph * 1.609344 : w.windMph;
    char buf[32];
    // The default weather gives "*A088000000000": point 10 is A, 8 mph is 08, and 72 + 56 = 128 is
    // 80.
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
    // The sines keep the factor between 0.4 and 1.6, so a base of 8 mph wanders between 3.2 and
    // 12.8.
    w.windMph =
        std::max(0.0, base.windMph * (1 + 0.4 * std::sin(t / 7.0) + 0.2 * std::sin(t / 1.3)));
    // The mask wraps round the compass: 15 + 2 = 17 becomes 1, and 0 - 2 becomes 14.
    w.direction = static_cast<int>(std::lround(base.direction + 2 * std::sin(t / 600.0))) & 15;
    w.tempF = base.tempF + 3 * std::sin(t / 1800.0);
    return w;
}

bool parseSimWxOptions(const std::string& text, Weather& base, Pattern& pattern, std::string& why) {
    for (const auto& [name, value] : platform::deviceOptions(text)) {
        char* end = nullptr;
        double v = std::strtod(value.c_str(), &end);
        bool number = !value.empty() && *end == '\0';
        bool ok = true;
        if (name == "pattern") {
            ok = parsePattern(value, pattern);
        } else if (name == "dir" && number && v >= 0 && v <= 15) {
            base.direction = static_cast<int>(v);
        } else if (name == "wind" && number && v >= 0) {
            base.windMph = v;
        } else if (name == "temp" && number) {
            base.tempF = v;
        } else if (name == "month-rain" && number && v >= 0) {
            base.monthRain = v;
        } else if (name == "day-rain" && number && v >= 0) {
            base.dayRain = v;
        } else if (name == "kph" && value.empty()) {
            base.kph = true;
        } else {
            ok = false;
        }
        // Options before the bad one have already changed base and pattern, so both are half
        // filled on false.
        if (!ok) {
            why = "sim-wx: bad option \"" + name + (value.empty() ? "" : "=" + value) +
                  "\" (use pattern=steady|vary, dir=0-15, wind=MPH, temp=F, month-rain=IN, "
                  "day-rain=IN, kph)";
            return false;
        }
    }
    return true;
}

void registerSimWxDevice(platform::Clock& clock) {
    platform::registerSerialKind(
        "sim-wx",
        [&clock](const std::string& options,
                 std::string& why) -> std::unique_ptr<platform::SerialPort> {
            Weather base;
            Pattern pattern = Pattern::Steady;
            if (!parseSimWxOptions(options, base, pattern, why)) return nullptr;
            return std::make_unique<SimWxSerial>(clock, base, pattern);
        });
}

}  // namespace zolt::simwx
