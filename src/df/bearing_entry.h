#pragma once
// Bearings, signal reports and power-height-gain typed by the operator for a position line.
#include <string>

namespace zolt {
struct Station;

// Power mode writes "Pwr" (or "PHG" with the new stamp format); signal mode writes "DFS",
// the omnidirectional signal-strength report.
enum class PhgMode { Power, Signal };

// Whose line a bearing is typed for. Only the own line's bearing is temporary, makes the own
// report due and ends weather reporting; an object's leaves the own station as it is.
enum class BearingFor { OwnStation, Object };

// Asks for a bearing and fills the direction-finding columns of `line` (80 characters); an
// empty answer or 0 asks for a signal-strength report instead.
void enterDfBearing(Station& s, std::string& line, BearingFor whose = BearingFor::OwnStation);
// Asks for power (or signal strength), height, gain and direction and writes the seven
// characters and "/" into columns 45-52.
void enterPhg(Station& s, PhgMode mode, std::string& line);
// The hourly check: a temporary bearing older than three hours leaves the own line.
void cancelOldBearing(Station& s);

}  // namespace zolt
