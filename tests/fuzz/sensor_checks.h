#pragma once
// What the sensor and weather targets check of the positions their decoders store.
#include <string>
#include <string_view>

namespace zolt::fuzz {

// A line the NMEA decoder stored carries a real position: degrees and minutes to two
// decimals, minutes below 60, and its hemispheres.
void requireFixPosition(const std::string& line);

// The text up to the first line end, as the TNC would print one frame.
std::string oneLine(std::string_view in);

}  // namespace zolt::fuzz
