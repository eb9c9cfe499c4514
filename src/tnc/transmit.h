#pragma once
namespace zolt {
struct Station;
// Brings dayHourMin, rxStamp and ownStamp up to the current minute.
void refreshStamps(Station& s);
// Sends every own packet that is due.
void transmitJob(Station& s);
// Sends the "?ZOLT?" query with the usual notice.
void sendQuery(Station& s);
}  // namespace zolt
