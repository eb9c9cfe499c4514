#pragma once
// The weather of one station on row 1, and the N key that steps through the weather stations.
#include <string>

namespace zolt {
struct Station;
// Shows the weather of PositList entry `index` on row 1 and remembers it as the one shown.
void showWeather(Station& s, int index);
// The same for a line not stored yet (the own station's reading as it is taken).
void showWeatherLine(Station& s, const std::string& line);
// Refreshes row 1 when `index` is the entry it shows.
void refreshShownWeather(Station& s, int index);
// The N key.
void nextWeatherStation(Station& s);
}  // namespace zolt
