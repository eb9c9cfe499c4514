#pragma once
namespace zolt {
struct Station;
// When Morse announcements are on: the newest ALL line on row 25 and its callsign and text in
// Morse.
void announceNewest(Station& s);
}  // namespace zolt
