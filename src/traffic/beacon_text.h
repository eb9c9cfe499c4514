#pragma once
// The own beacon text (LatestList line 0 from column 18).
namespace zolt {
struct Station;

// Rows 24 and 25: the beacon text as it stands.
void showBeaconText(Station& s);
// Alt-B: a new beacon text, sent at the next transmit pass and then at growing intervals.
void editBeaconText(Station& s);
}  // namespace zolt
