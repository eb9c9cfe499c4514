#include "weather/wx_station.h"

#include "station/station.h"

namespace zolt {
// Not built yet: these steps do nothing until their subsystem arrives.
void readWeatherStation(Station& s) {}
}  // namespace zolt
