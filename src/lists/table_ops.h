#pragma once
// Operations on the station tables. Like the tables they never fail: a full table drops its
// oldest entry, a line is cut or padded to its table's width, and an index outside a table's
// entries changes nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// LatestList: sets latestIndex to the station whose line begins with the 10-character key
// (index 0, the own station, included), -1 when there is none.
void findLatest(Station& s, std::string_view key);
// Appends a station with the text "NEW" ("DXcluster user" when origin is "DX") and zero
// HEARD counts; the 79th drops station 1. Sets latestIndex to it.
void addLatest(Station& s, std::string_view key, std::string_view origin = {});
// Removes station latestIndex (never the own line 0).
void deleteLatest(Station& s);

// PositList, with its parallel values.
void findPosit(Station& s, std::string_view key);
void addPosit(Station& s, std::string_view key);
void removePosit(Station& s, int index);
// The line of a new PositList entry: a position of zero until a report fills it in.
std::string positTemplate(const Station& s, std::string_view key);

void appendAll(Station& s, std::string_view line);

// One packet in the current hour slot for a LatestList index, saturating at 99.
void countHeard(Station& s, int index);
void startHourSlot(Station& s, int hourOfDay);
// The same for the hour of the station clock (the periodic job).
void startHourSlot(Station& s);
// The label of the current hour slot (the hour it counts).
int currentHourSlotLabel(const Station& s);

// Stores a raw received line in the VIEW ring and advances the ring.
void appendView(Station& s, std::string_view line);

// Sorts LatestList and PositList by reception stamp, latest last.
void orderLists(Station& s);
// Empties the lists; the own lines, HeaderList and the ALL lines themselves stay.
void clearLists(Station& s);

// A callsign key: the text cut or padded to 10 characters.
std::string stationKey(std::string_view call);
// Writes a table line in the room `line` already has: the key cut or padded to 10
// characters, the stamp to 7, then `rest`, the whole cut or padded to `width`.
void writeKeyedLine(std::string& line, std::string_view key, std::string_view stamp,
                    std::string_view rest, int width);
// Whether a table line begins with the key: its first 10 characters equal the key's.
inline bool keyOf(std::string_view line, std::string_view key) {
    if (line.size() >= 10 && key.size() >= 10)  // as nearly always: ten bytes, no call
        return std::memcmp(line.data(), key.data(), 10) == 0;
    return line.substr(0, std::min<size_t>(line.size(), 10)) ==
           key.substr(0, std::min<size_t>(key.size(), 10));
}

}  // namespace zolt
