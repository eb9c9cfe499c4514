#pragma once
// A simulated Peet Bros Ultimeter II: the weather it reports, the records it sends once a
// second, and a serial device that delivers them on a program clock.
#include <string>

#include "platform/clock.h"
#include "platform/every_second_serial.h"
#include "platform/serial.h"

namespace zolt::simwx {

struct Weather {
    int direction = 10;  // compass point 0-15, clockwise from north
    double windMph = 8;
    double tempF = 72;
    double monthRain = 0;  // inches
    double dayRain = 0;    // inches
    bool kph = false;      // "#" records with the speed in km/h
};

// One record: mark, direction digit, speed, temperature + 56, the month's and the day's rain in
// tenths of an inch (all upper-case hexadecimal), CR LF. Values are clipped to their fields.
std::string record(const Weather& w);

enum class Pattern { Steady, Varying };
bool parsePattern(const std::string& name, Pattern& out);

// The weather at a moment: the base weather, or for Varying a slow, repeatable wander of the
// wind, its direction and the temperature around it.
Weather weatherAt(const Weather& base, Pattern pattern, double seconds);

// Sends a record at every whole second of the clock from its opening on; after a long pause
// only the latest minute of records.
class SimWxSerial : public platform::EverySecondSerial {
  public:
    SimWxSerial(platform::Clock& clock, Weather base, Pattern pattern = Pattern::Steady)
        : EverySecondSerial(clock, 60), base(base), pattern(pattern) {}
    std::string describe() const override { return "sim-wx"; }
    Weather base;
    Pattern pattern;

  protected:
    std::string at(double wall) override { return record(weatherAt(base, pattern, wall)); }
};

// The in-process weather station as a serial device kind, "sim-wx", with options separated by
// commas: pattern=steady|vary, dir=0-15, wind=MPH, temp=F, month-rain=IN, day-rain=IN, kph.
bool parseSimWxOptions(const std::string& text, Weather& base, Pattern& pattern, std::string& why);
// The station runs on the program's clock, which must outlive every sim-wx device.
void registerSimWxDevice(platform::Clock& clock);

}  // namespace zolt::simwx
