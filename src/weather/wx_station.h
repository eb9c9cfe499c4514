#pragma once
// The weather station on the sensor port.
namespace zolt {
struct Station;
void readWeatherStation(Station& s);
}  // namespace zolt
