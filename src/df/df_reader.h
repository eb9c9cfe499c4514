#pragma once
// The direction finder on the sensor port.
namespace zolt {
struct Station;
void readDirectionFinder(Station& s);
}  // namespace zolt
