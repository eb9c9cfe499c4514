#pragma once
// The position editor: typed positions, the report editing dialogue, and storing an edited
// entry. The same dialogue edits objects, area objects and the own position report.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// The map cursor as an 18-character position text, "DDMM.mmN/DDDMM.mmW".
std::string cursorPositionText(const Station& s);
// Whether a position text can be stored: both halves well formed and in range.
bool positionTextValid(std::string_view text);
// Lets the operator type over the latitude and longitude of an 18-character position text;
// asks again until it is valid. The map cursor moves to the accepted position.
void enterLatLong(Station& s, std::string& text);
// The editing dialogue on a copy of an 80-character PositList line: symbol, course and
// speed or area shape, comment, time. The line is replaced, and true returned, only when the
// operator confirms.
bool editPositionReport(Station& s, std::string& line);
// Writes pendingPositLine into PositList at positIndex, plots it and makes it due at once.
void storeEditedEntry(Station& s);
// Puts PositList entry `index` at the position `text`, through the editing dialogue; an
// entry other than the own line becomes an object this station uplinks.
void moveEntry(Station& s, int index, std::string_view text);
// Insert with an entry hooked: the entry moves to the map cursor.
void repositionHooked(Station& s);
// INPUTS My-pos: the own station at a typed position.
void enterOwnPosition(Station& s);

}  // namespace zolt
