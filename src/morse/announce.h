#pragma once
namespace zolt {
struct Station;
// Announces the newest ALL line in Morse when announcements are enabled.
void announceNewest(Station& s);
}  // namespace zolt
