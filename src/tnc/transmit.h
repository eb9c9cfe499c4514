#pragma once
// Time stamps and the own transmissions: beacon and position report.
namespace zolt {
struct Station;
// Brings dayHourMin, rxStamp and ownStamp up to the current minute.
void refreshStamps(Station& s);
// Sends every own packet that is due (the periodic job).
void transmitJob(Station& s);
// The X key: everything goes out now, without lengthening the intervals.
void transmitNow(Station& s);
void sendBeacon(Station& s);
void sendPositionReport(Station& s);
// The own position line carries the current own time stamp.
void refreshOwnStamp(Station& s);
}  // namespace zolt
