/*
 * Edits and searches fixed-column text, with columns counted from 1 and 0 meaning not found.
 * Writing into a line overwrites it in place and never changes its length; whatever falls outside
 * is cut. Padding and trimming deal in spaces only, so tabs and line ends stay.
 */
#include "forms/text.h"

#include <algorithm>

namespace zolt {

void putCols(std::string& line, int first, std::string_view text) {
    // Text starting left of column 1 loses its hidden part: "ABCD" at -1 skips 2 and puts "CD" at
    // column 1.
    if (first < 1) {
        int skip = 1 - first;
        if (skip >= static_cast<int>(text.size())) return;
        text.remove_prefix(static_cast<size_t>(skip));
        first = 1;
    }
    size_t start = static_cast<size_t>(first - 1);
    if (start >= line.size()) return;
    size_t n = std::min(text.size(), line.size() - start);
    line.replace(start, n, text.substr(0, n));
}

void putField(std::string& line, int first, int last, std::string_view text) {
    if (last < first) return;
    // Padding to the full width blanks what a longer old value left: "AB" in columns 5..8 writes
    // two spaces after it.
    putCols(line, first, padTo(text, last - first + 1));
}

int find(std::string_view s, std::string_view what, int from) {
    if (from < 1) from = 1;
    if (static_cast<size_t>(from - 1) > s.size()) return 0;
    size_t at = s.find(what, static_cast<size_t>(from - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int find(std::string_view s, char what, int from) {
    return find(s, std::string_view(&what, 1), from);
}

std::string padTo(std::string_view s, int width) {
    if (width <= 0) return {};
    std::string out(s.substr(0, std::min(s.size(), static_cast<size_t>(width))));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

// Same result as padTo, but reuses the storage the target already has.
void assignPadded(std::string& to, std::string_view s, int width) {
    if (width <= 0) {
        to.clear();
        return;
    }
    to.assign(s.substr(0, std::min(s.size(), static_cast<size_t>(width))));
    to.resize(static_cast<size_t>(width), ' ');
}

// Changes a to z only, whatever the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string rtrim(std::string_view s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string ltrim(std::string_view s) {
    size_t start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string trim(std::string_view s) {
    return ltrim(rtrim(s));
}

std::string spaces(int n) {
    // A negative count cast to size_t would become huge, hence the test.
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

}  // namespace zolt
