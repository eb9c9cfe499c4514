#pragma once
// NMEA sentences that arrive through the TNC port: a remote station's GPS, or the own GPS
// sharing the TNC's line.
#include <string>

namespace zolt {
struct Station;
// A remote station's sentence in the information field after headerEnd, stored as that
// station's position with the fix label (for example "/raw*").
void decodeRemoteNmea(Station& s, const std::string& line, int headerEnd,
                      const std::string& sourceKey, const std::string& fixLabel);
// An own GPS sentence read from the TNC port.
void ownFixFromTncPort(Station& s, const std::string& sentence);
// An own $GPVTG course and speed sentence read from the TNC port.
void ownCourseFromTncPort(Station& s, const std::string& sentence);
}  // namespace zolt
