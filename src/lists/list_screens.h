#pragma once
#include <string>
#include <string_view>

namespace zolt {
struct Station;
// Shows a LatestList ("Bcn") or PositList ("Pos") line that has just changed, when its list is
// on the screen.
void showListLine(Station& s, const std::string& line, std::string_view kind, int first);
}  // namespace zolt
