#pragma once
namespace zolt {
struct Station;
// Writes the track memory to its history file and keeps only the latest line per entry.
void flushTrackHistory(Station& s);
}  // namespace zolt
