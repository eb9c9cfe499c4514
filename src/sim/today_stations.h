#pragma once
// Stations of the demo that send today's report forms: compressed positions, positions in
// the destination address, "=" positions and weather, ";" objects and ">" status reports.
#include <string>
#include <vector>

#include "sim/scenario.h"

namespace zolt::tncsim {

// Appended to the demo's stations.
void addTodayStations(std::vector<ScenarioStation>& v);
// The information field of a station of today's forms at `now`, at position p with its
// course; `dest` may be replaced (a position packed into the destination).
std::string todayReport(const ScenarioStation& s, Point p, int course, const std::string& stamp,
                        double now, std::string& dest);
// A message in today's form ":ADDRESSEE:text{id" to one of the demo's stations: its ack in
// the same form, or empty.
std::string todayAck(const std::string& info, const std::string& from,
                     const std::vector<ScenarioStation>& stations, std::string& ackFrom);

}  // namespace zolt::tncsim
