#pragma once
namespace zolt {
struct Station;
// SETUP POSrate, and the last question of the new-user dialogue when a sensor is connected:
// the sensor refresh period and the transmit period of the own sensor packets.
void setSensorPeriods(Station& s);
}  // namespace zolt
