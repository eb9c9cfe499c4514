#pragma once
// Station selection, goto and auto-track.
namespace zolt {
struct Station;
// Makes PositList entry positIndex current and shows it.
void gotoStation(Station& s);
// The Enter key.
void hookCommand(Station& s);
}  // namespace zolt
