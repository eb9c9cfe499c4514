#pragma once
// Plots of direction-finding reports: signal strengths as filled circles, and the dash
// pattern of a bearing line.
#include <cstdint>
#include <string_view>

namespace zolt {
struct Station;

// The PLOTS selections of the signal-strength plot (dfsMode while it is on).
enum DfsSelection : int {
    kDfsAll = 1,       // D and O: every report
    kDfsHeard = 2,     // H: stations that heard the signal (strength 1-9)
    kDfsNotHeard = 3,  // N: stations that did not (strength 0)
};

// Draws the "DFS" reports of PositList as filled circles in the colour of their strength,
// weakest first and those that heard nothing last, on top.
void plotSignalReports(Station& s, int selection);

// The dash pattern of a bearing line from the number group (columns 57-59): the range and
// quality digits m give 4^m - 1, solid from 8 on, 0 (no line) for 0.
uint16_t bearingLineStyle(std::string_view numberGroup);

}  // namespace zolt
