#pragma once
// Track replay: the recorded positions played back on the map, from the track memory or from
// a track history file (HSTS\TKddhhmm.HST).
#include <string>
#include <string_view>
#include <vector>

namespace zolt {
struct Station;

// FILE Replay: lists the track history files, asks for one and replays it.
void chooseTrackFile(Station& s);
// The file name the operator typed, as it is opened: ".HST" added when it has no extension,
// in HSTS unless it names its own folder.
std::string trackFileName(std::string_view typed);
// OPERATIONS ReplayTrks (replaySource empty: the track memory), or the lines of a file.
void replayTracks(Station& s);
void replayTracks(Station& s, const std::vector<std::string>& fileLines);
// One replay key (already in upper case), then the replay banners.
void replayCommand(Station& s, std::string_view key);

}  // namespace zolt
