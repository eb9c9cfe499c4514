#pragma once
// Position reports: decoding the report forms into PositList lines, and storing them.
#include <string>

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
// The position filter: whether `line` moved from `old`.
bool positionMoved(const Station& s, const std::string& line, const std::string& old);
}  // namespace zolt
