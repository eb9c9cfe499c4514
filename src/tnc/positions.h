#pragma once
// Position reports: decoding the report forms into PositList lines, and storing them.
#include <string>
#include <string_view>

#include "forms/text.h"

namespace zolt {
struct Station;

// Each decoder returns false when the line is not of its form; otherwise it builds
// pendingPositLine and logs the report.
bool decodeTimestamped(Station& s, const std::string& line, int headerEnd);
bool decodeFixed(Station& s, const std::string& line, int headerEnd);
bool decodeGrid(Station& s, std::string& line, int headerEnd);
// Finds or adds the station of a decoded report and stores pendingPositLine for it.
void logPosition(Station& s);
// Filters, stores and shows pendingPositLine at positIndex (decoded or own lines).
void storePosition(Station& s);
// Appends a line to the track memory, writing the memory to a file first when it is full.
void keepTrack(Station& s, const std::string& line);
// Shows PositList entry `index` after it was stored: its line on the list screen, or its
// symbol on the map, which follows it when it is the tracked station.
void showStoredPosition(Station& s, int index);
// The position filter: whether `line` moved from `old`.
bool positionMoved(const Station& s, const std::string& line, const std::string& old);
// A table line without its trailing spaces, as a view (rtrim without the copy).
inline std::string_view trailingTrimmed(std::string_view s) {
    return s.substr(0, trimmedLength(s));
}
}  // namespace zolt
