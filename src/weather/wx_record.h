#pragma once
// An Ultimeter II record made into the weather columns of a PositList line (44 on).
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// The gauge of a record received from another station: no rain fields, and nothing of the
// own station's schedule changes.
constexpr int kRemoteGauge = 99;

// Decodes `record` (position 1 is the line feed before it, or the ":" before a packet's
// information field): "_" + direction "/" speed "/T" temperature, the own station's rain
// fields, then "/U-II(auto)". For the own station (a gauge of 100, 10 or 0) a changed
// reading or a wind above the alarm brings the own report forward.
std::string decodeStationRecord(Station& s, std::string_view record, int gauge);

}  // namespace zolt
