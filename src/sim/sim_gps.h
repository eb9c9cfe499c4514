#pragma once
// A simulated GPS receiver as a serial device kind, "sim-gps": once a second it sends the
// sentences of a receiver driving round a loop near its home (GGA, GSA, RMC, VTG, CR LF
// each, with checksums). Options, separated by commas:
//   lat=DEG,lon=DEG   centre of the loop (default 38.9784, -76.4922: Annapolis; west negative)
//   radius=MILES      radius of the loop (default 1)
//   speed=KNOTS       speed along it (default 25; 0 stands still at the centre)
//   talker=XX         talker letters (default GP; GN for a receiver of several systems)
//   zone=HOURS        the program clock's local time minus UTC (default -5)
#include <string>

#include "platform/clock.h"
#include "platform/every_second_serial.h"
#include "platform/serial.h"

namespace zolt::simgps {

struct Route {
    double lat = 38.9784, lon = -76.4922;  // degrees, north and east positive
    double radiusMiles = 1;
    double speedKnots = 25;
    std::string talker = "GP";
    double zone = -5;
};

// False, with the reason, for an option it does not know or a bad value.
bool parseRouteOptions(const std::string& text, Route& route, std::string& why);

struct Fix {
    double lat = 0, lon = 0;  // degrees, north and east positive
    double course = 0;        // degrees true
    double knots = 0;
};
// Where the receiver is `seconds` after the start of its loop.
Fix fixAt(const Route& route, double seconds);

// One second's sentences for the program's wall time (local calendar).
std::string sentencesAt(const Route& route, double wall);
// "$" + body + "*" + the checksum, two upper-case hex digits.
std::string withChecksum(const std::string& body);

// After a long pause only the last ten seconds of sentences are delivered.
class SimGpsSerial : public platform::EverySecondSerial {
  public:
    SimGpsSerial(platform::Clock& clock, Route route)
        : EverySecondSerial(clock, 10), route(std::move(route)) {}
    std::string describe() const override { return "sim-gps"; }
    Route route;

  protected:
    std::string at(double wall) override { return sentencesAt(route, wall); }
};

// The receiver runs on the program's clock, which must outlive every sim-gps device.
void registerSimGpsDevice(platform::Clock& clock);

}  // namespace zolt::simgps
