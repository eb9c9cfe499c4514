#pragma once
// The kinds of DX cluster line, each handled in its own file.
#include <string>

namespace zolt {
struct Station;

// A spot ("DX de "), an announcement or a weather line: the ALL log, and for a spot its
// position. `spot` is set for "DX de " lines.
void handleSpotLine(Station& s, const std::string& info, const std::string& header, bool spot);
// What Morse announces of a spot: the call, and " AT" and the frequency when cwFreqDx is on.
std::string spotMorseText(const Station& s, const std::string& text);
// A line of the cluster's mail listing.
void handleDxMailLine(Station& s, const std::string& info);
}  // namespace zolt
