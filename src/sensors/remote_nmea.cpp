#include "sensors/remote_nmea.h"

#include "station/station.h"

namespace zolt {
// Not built yet: the NMEA decoder arrives with the GPS input.
void decodeRemoteNmea(Station&, const std::string&, int, const std::string&, const std::string&) {}
void ownFixFromTncPort(Station&, const std::string&) {}
void ownCourseFromTncPort(Station&, const std::string&) {}
}  // namespace zolt
