#pragma once
// The numbers of a PositList line that the map reads, worked out once when the line is
// stored and kept beside it, so a redraw reads numbers instead of texts.
#include <array>
#include <cstdint>
#include <string_view>

namespace zolt {
struct Tables;

struct PositNumbers {
    char type = ' ';          // column 18
    char symbol = ' ';        // column 44
    double lat = 0, lon = 0;  // degrees, north and WEST positive
    double course = 0, speed = 0;
    bool hasMotion = false;  // column 48 held '/', '@' or '1'
    // Day x 24 + hour + minute / 60 of the RECVED (11-16) and ENTERED (19-24) stamps.
    double recvedHours = 0, enteredHours = 0;
    char zoneMark = ' ';  // column 25, the ENTERED stamp's zone
    // The values of the DDMM.mm (26-32) and DDDMM.mm (35-42) texts, which the position
    // filter compares.
    double latText = 0, lonText = 0;
    // Columns 11-51 of the line they were read from.
    std::array<char, 41> source{};
    uint8_t sourceLength = 0;

    bool readFrom(std::string_view line) const;
};

PositNumbers readPositNumbers(std::string_view line);
// Hours of a DDHHMM stamp as above.
double stampHours(std::string_view ddhhmm);

// The numbers beside PositList line `index` (0..80), read again first when the line was
// changed without them.
const PositNumbers& positNumbers(Tables& t, int index);
// After a PositList line was written.
void notePositLine(Tables& t, int index);
// The numbers kept beside line `index` as they are, not read again.
const PositNumbers& keptPositNumbers(const Tables& t, int index);
// The numbers of a line of spaces, as an emptied slot holds.
const PositNumbers& blankPositNumbers();

}  // namespace zolt
