#pragma once
namespace zolt {
struct Station;
// Sends PositList entry `index` when it is an own object that is due; `type` is its
// column-18 character.
void transmitObject(Station& s, int index, char type);
// Own objects wait until the clock reaches `until`, and the uplink flag clears.
void deferObjects(Station& s, double until);
}  // namespace zolt
