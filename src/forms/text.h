#pragma once
// Text operations on fixed-width lines, 1-based as the station's tables are documented.
// Nothing here ever reads or writes outside a string, whatever the arguments.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zolt {

// Columns first..last (inclusive, from 1) of a line; what lies past the end reads as nothing.
// (Inline: every decoded line asks for dozens.)
inline std::string_view cols(std::string_view line, int first, int last) {
    if (first < 1) first = 1;
    if (last < first || first > static_cast<int>(line.size())) return {};
    size_t start = static_cast<size_t>(first - 1);
    size_t count = std::min(line.size() - start, static_cast<size_t>(last - first + 1));
    return line.substr(start, count);
}
// From column `first` to the end.
inline std::string_view colsFrom(std::string_view line, int first) {
    return cols(line, first, static_cast<int>(line.size()));
}
// Characters `count` long from column `first` (BASIC MID$).
inline std::string_view mid(std::string_view line, int first, int count) {
    if (count <= 0) return {};
    return cols(line, first, first + count - 1);
}
inline std::string_view left(std::string_view s, int n) {
    return cols(s, 1, n);
}
inline std::string_view right(std::string_view s, int n) {
    if (n <= 0) return {};
    int len = static_cast<int>(s.size());
    return n >= len ? s : s.substr(static_cast<size_t>(len - n));
}

// Writes `text` over the line from column `first`; the line keeps its length, and what would
// fall past its end is dropped.
void putCols(std::string& line, int first, std::string_view text);
// Writes `text` over columns first..last, cut or padded with spaces to fill them exactly.
void putField(std::string& line, int first, int last, std::string_view text);

// Position (from 1) of the first `what` at or after position `from`, 0 when none.
int find(std::string_view s, std::string_view what, int from = 1);
int find(std::string_view s, char what, int from = 1);

// The length of `s` without its trailing spaces. Table lines end in long runs of them, so they
// are stepped over eight at a time, and the last word that is not all spaces gives its last
// other byte by its highest bit that differs from a space's.
inline size_t trimmedLength(std::string_view s) {
    constexpr uint64_t kEightSpaces = 0x2020202020202020ull;
    size_t end = s.size();
    for (uint64_t w; end >= 8; end -= 8) {
        std::memcpy(&w, s.data() + end - 8, 8);
        if (uint64_t other = w ^ kEightSpaces; other != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return end - 8 + static_cast<size_t>(63 - std::countl_zero(other)) / 8 + 1;
            break;
        }
    }
    while (end > 0 && s[end - 1] == ' ') --end;
    return end;
}

// `s` cut or padded with spaces to `width` characters at `to`; `s` may lie there already.
inline void writePadded(char* to, std::string_view s, size_t width) {
    const size_t n = std::min(s.size(), width);
    if (n) std::memmove(to, s.data(), n);
    std::memset(to + n, ' ', width - n);
}

std::string padTo(std::string_view s, int width);  // cut or padded with spaces
// The same into `to`, in the room it already has (a table line rewritten costs no memory).
void assignPadded(std::string& to, std::string_view s, int width);
std::string upper(std::string_view s);  // a-z only
std::string rtrim(std::string_view s);  // trailing spaces only
std::string ltrim(std::string_view s);  // leading spaces only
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
