#pragma once
// A GPS served by gpsd, the daemon that shares receivers on Linux, as a serial device kind:
// "gpsd:HOST:PORT" (or "gpsd:HOST", "gpsd"; port 2947, host localhost by default). The
// device asks gpsd for its NMEA stream and hands on the sentences as a receiver on a serial
// line would send them; gpsd's own JSON reports are left out.
#include <memory>
#include <string>

#include "platform/serial.h"

namespace zolt::platform {

// The device for the text after "gpsd:"; null, with the reason, when it is malformed.
std::unique_ptr<SerialPort> makeGpsdDevice(const std::string& options, std::string& why);

// What a gpsd stream becomes on the line: its NMEA sentences each with CR LF, its JSON reports
// dropped. `partial` keeps an unfinished line for the next call.
std::string nmeaFromGpsd(std::string& partial, std::string_view received);

}  // namespace zolt::platform
