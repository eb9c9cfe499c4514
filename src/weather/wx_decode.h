#pragma once
// Weather reports received on the air.
#include <string>

namespace zolt {
struct Station;
// Decodes a raw weather packet (an information field of 14 characters beginning "*", or one
// beginning "#") into the weather text stored from column 44 of a PositList line.
std::string decodeWeatherPacket(Station& s, const std::string& info, int stationType);
}  // namespace zolt
