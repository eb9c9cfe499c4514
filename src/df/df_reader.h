#pragma once
// The Doppler direction finder on the sensor port.
#include <string>

namespace zolt {
struct Station;

// The sensor poll of the main loop: averages what the unit sent since the last poll into a
// copy of the own line and leaves it in pendingPositLine for the caller to store.
void readDirectionFinder(Station& s);
// Averages the waiting raw bearings into `line` (a copy of the own line) and returns the
// result text ("225/708"), or "none" when no usable sample came, leaving the line as it was.
// `elapsed` is the time since the previous poll.
std::string readDopplerDf(Station& s, std::string& line, double elapsed);

}  // namespace zolt
