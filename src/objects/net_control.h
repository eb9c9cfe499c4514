#pragma once
// The net-control cycle.
namespace zolt {
struct Station;
bool netControlActive(const Station& s);
void netControlStep(Station& s);
}  // namespace zolt
