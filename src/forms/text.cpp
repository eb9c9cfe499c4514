/*
 * Edits and searches fixed-width lines through positions counted from 1, turning each column into
 * a 0-based offset and clipping it to the string before a byte moves. putCols and putField write
 * in place and leave the line's length alone, while padTo, assignPadded and the trimming functions
 * build a text of the wanted size. Padding and trimming rest on writePadded and trimmedLength from
 * the header.
 */
#include "forms/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zolt {

// Text that starts left of column 1 loses its front part: with first = -1 and "ABCD", skip is 2
// and "CD" lands in columns 1 and 2.
void putCols(std::string& line, int first, std::string_view text) {
    if (first < 1) {
        int skip = 1 - first;
        if (skip >= static_cast<int>(text.size())) return;
        text.remove_prefix(static_cast<size_t>(skip));
        first = 1;
    }
    size_t start = static_cast<size_t>(first - 1);
    if (start >= line.size()) return;
    size_t n = std::min(text.size(), line.size() - start);
    if (n) std::memmove(line.data() + start, text.data(), n);  // the text may lie in the line
}

void putField(std::string& line, int first, int last, std::string_view text) {
    if (last < first) return;
    // The padded text written straight into the line: the text's part, then spaces.
    const int64_t width = int64_t{last} - first + 1;
    // 64-bit arithmetic keeps extreme column numbers from overflowing. For columns -1..3, width is
    // 5 and skip is 2, so three columns remain, filled from the text's third character on.
    const int64_t skip = first < 1 ? 1 - int64_t{first} : 0;  // columns before the line
    if (skip >= width) return;
    const size_t start = first < 1 ? 0 : static_cast<size_t>(first - 1);
    if (start >= line.size()) return;
    const size_t room = static_cast<size_t>(
        std::min<int64_t>(width - skip, static_cast<int64_t>(line.size() - start)));
    const size_t from = static_cast<size_t>(std::min<int64_t>(skip, static_cast<int64_t>(text.size())));
    writePadded(line.data() + start, text.substr(from), room);
}

int find(std::string_view s, std::string_view what, int from) {
    if (from < 1) from = 1;
    // A start just past the last character is still allowed, where only an empty `what` can match.
    if (static_cast<size_t>(from - 1) > s.size()) return 0;
    size_t at = s.find(what, static_cast<size_t>(from - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int find(std::string_view s, char what, int from) {
    if (from < 1) from = 1;
    if (static_cast<size_t>(from - 1) > s.size()) return 0;
    size_t at = s.find(what, static_cast<size_t>(from - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string padTo(std::string_view s, int width) {
    if (width <= 0) return {};
    std::string out(static_cast<size_t>(width), ' ');
    if (!s.empty()) std::memcpy(out.data(), s.data(), std::min(s.size(), out.size()));
    return out;
}

void assignPadded(std::string& to, std::string_view s, int width) {
    if (width <= 0) {
        to.clear();
        return;
    }
    const auto w = static_cast<size_t>(width);
    if (to.size() == w) {
        // A table line rewritten: over the room it has (the text may lie in the line itself).
        writePadded(to.data(), s, w);
        return;
    }
    to.assign(s.substr(0, std::min(s.size(), w)));
    to.resize(w, ' ');
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string rtrim(std::string_view s) {
    return std::string(s.substr(0, trimmedLength(s)));
}

std::string ltrim(std::string_view s) {
    size_t start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

// The temporary from rtrim lives until ltrim has copied its result out of it.
std::string trim(std::string_view s) {
    return ltrim(rtrim(s));
}

std::string spaces(int n) {
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

}  // namespace zolt
