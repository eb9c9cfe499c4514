#pragma once
namespace zolt {
struct Station;
// Writes the collected beacon log lines while logging is on.
void flushBeaconLog(Station& s);
}  // namespace zolt
