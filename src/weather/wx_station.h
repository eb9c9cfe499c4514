#pragma once
// The weather station (an Ultimeter II) on the sensor port.
namespace zolt {
struct Station;
// Takes the latest record from the sensor port into a copy of the own position line, left in
// pendingPositLine for the main loop to store as the own position.
void readWeatherStation(Station& s);
}  // namespace zolt
