#pragma once
// The NMEA decoder: GGA, GLL, RMC and VTG sentences of the own receiver or relayed by other
// stations, made into PositList lines. A GGA or GLL fix is held back a moment for the VTG
// that gives its course and speed.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

constexpr const char* kOwnFixLabel = "/ZOLT";
constexpr const char* kRelayedFixLabel = "/raw*";

// Decodes every sentence in `text` for the station `key` (10 characters) with the fix label.
void decodeNmea(Station& s, std::string_view text, const std::string& key,
                const std::string& fixLabel);
// Stores the held-back fix as it is, without course and speed.
void completeHeldFix(Station& s);
// Clears the flags of one reading pass (sentence seen, fix complete).
void startNmeaPass(Station& s);

}  // namespace zolt
