#pragma once
// The uplink schedule: each own object is sent again at growing intervals.
namespace zolt {
struct Station;
// One uplink decision for PositList entry `index`, whose column-18 character is `type`: an
// own object ('+') or a killed one ('_') goes out when it is due, or at once with the X key.
void transmitObject(Station& s, int index, char type);
// Before a transmit pass: the next object time starts at `until` and the pass finds out
// afresh whether any own object exists.
void deferObjects(Station& s, double until);
}  // namespace zolt
