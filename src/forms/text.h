#pragma once
// Text operations on fixed-width lines, 1-based as the station's tables are documented.
// Nothing here ever reads or writes outside a string, whatever the arguments.
#include <string>
#include <string_view>

namespace zolt {

// Columns first..last (inclusive, from 1) of a line; what lies past the end reads as nothing.
std::string_view cols(std::string_view line, int first, int last);
// From column `first` to the end.
std::string_view colsFrom(std::string_view line, int first);
// Characters `count` long from column `first` (BASIC MID$).
std::string_view mid(std::string_view line, int first, int count);
std::string_view left(std::string_view s, int n);
std::string_view right(std::string_view s, int n);

// Writes `text` over the line from column `first`; the line keeps its length, and what would
// fall past its end is dropped.
void putCols(std::string& line, int first, std::string_view text);
// Writes `text` over columns first..last, cut or padded with spaces to fill them exactly.
void putField(std::string& line, int first, int last, std::string_view text);

// Position (from 1) of the first `what` at or after position `from`, 0 when none.
int find(std::string_view s, std::string_view what, int from = 1);
int find(std::string_view s, char what, int from = 1);

std::string padTo(std::string_view s, int width);  // cut or padded with spaces
std::string upper(std::string_view s);             // a-z only
std::string rtrim(std::string_view s);             // trailing spaces only
std::string ltrim(std::string_view s);             // leading spaces only
std::string trim(std::string_view s);
std::string spaces(int n);

// A named field of a fixed-width line, so table layouts read as their column lists.
struct Field {
    int first, last;
    std::string_view of(std::string_view line) const { return cols(line, first, last); }
    void put(std::string& line, std::string_view text) const { putField(line, first, last, text); }
    int width() const { return last - first + 1; }
};

}  // namespace zolt
