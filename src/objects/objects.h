#pragma once
// Objects: positions a station reports on behalf of something else, received from others or
// created and uplinked by this station.
#include <string>

namespace zolt {
struct Station;

// Turns a monitored object report into a report from the object itself: the object's name
// becomes the source and the reporter's last three characters go into columns 76-80 of the
// stored line. A report without "/" as its 26th character (or without a usable name) is left
// as it is.
void rewriteObjectReport(Station& s, std::string& line, int sourceEnd, int headerEnd,
                         const std::string& sourceKey);
// INPUTS AddOBJ: an object at the map cursor, through the editing dialogue.
void addObject(Station& s);
// The POSITIONS screen's commands on entry `index`: C (change) and M (move) edit it, Q stops
// uplinking an own object, K kills it, U uplinks the entry.
void objectCommand(Station& s, int index, char command);
// The information field that uplinks a PositList line: `type` '_' sends it as killed.
std::string objectReport(const std::string& line, char type);

}  // namespace zolt
