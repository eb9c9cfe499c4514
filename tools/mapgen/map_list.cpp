/*
 * Writes and reads the list of maps, and works out which listed map a view gets. The text is four
 * numbers, free lines of explanation, a marker line and then one record per map; mapListText and
 * parseMapList must agree on that layout. Order carries meaning: selectMapFor lets the last
 * fitting entry win, so a list should go through sortLargeToSmall before it is written or
 * searched.
 */
#include "mapgen/map_list.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "mapgen/map_file.h"

namespace mapgen {

void sortLargeToSmall(std::vector<MapEntry>& maps) {
    std::stable_sort(maps.begin(), maps.end(),
                     [](const MapEntry& a, const MapEntry& b) { return a.range > b.range; });
}

namespace {

std::string clean(std::string s) {
    // The note is the rest of a comma-separated line: keep it one plain line.
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '"') c = ' ';
    return s;
}

// Lines come back without their CR. allCrLf turns false if one line lacks it, and a final line
// feed adds no empty entry.
std::vector<std::string> splitLines(const std::string& text, bool& allCrLf) {
    std::vector<std::string> lines;
    allCrLf = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(start, end - start);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        else
            allCrLf = false;
        lines.push_back(l);
        start = end + 1;
    }
    return lines;
}

// Gives at least one field even for an empty line, so callers may take [0] unchecked. Leading
// blanks go, trailing ones stay, and quotes have no special meaning.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t p = 0;
    for (;;) {
        size_t c = line.find(',', p);
        std::string f = line.substr(p, c == std::string::npos ? std::string::npos : c - p);
        const size_t b = f.find_first_not_of(' ');
        out.push_back(b == std::string::npos ? "" : f.substr(b));
        if (c == std::string::npos) break;
        p = c + 1;
    }
    return out;
}

bool isNumber(const std::string& s) {
    static const std::regex number(R"(^ *[+-]?(\d+\.?\d*|\.\d+) *$)");
    return std::regex_match(s, number);
}

// Reads the number at the front and gives 0 when there is none, so a bad value still yields an
// entry; isNumber is what reports it.
double numberAt(const std::string& s) {
    static const std::regex num(R"(^ *([+-]?(\d+\.?\d*|\.\d+)))");
    std::smatch m;
    return std::regex_search(s, m, num) ? std::stod(m[1].str()) : 0;
}

}  // namespace

std::string mapListText(const MapList& list) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\r\n"; };
    line(decimalText(list.lat));
    line(decimalText(list.lonW));
    line(decimalText(list.range));
    line("0");
    line("Default view above: latitude, longitude (west positive), range in miles.");
    line("Maps below, large areas first: file, centre latitude, centre longitude, range.");
    line("Shores, rivers and borders of the area maps: GSHHG (LGPL). Place names: contains data");
    line("from GeoNames (www.geonames.org), licensed under CC BY 4.0.");
    // parseMapList compares the whole line with this text, so a change in spelling or spacing has
    // to be made in both places.
    line("* BEGIN *");
    for (const auto& m : list.maps) {
        std::string l = m.name + "," + decimalText(m.lat) + "," + decimalText(m.lonW) + "," +
                        decimalText(m.range);
        if (!m.note.empty()) l += "," + clean(m.note);
        line(l);
    }
    return out;
}

ParsedList parseMapList(const std::string& text) {
    ParsedList out;
    bool crlf = true;
    const auto lines = splitLines(text, crlf);
    if (!crlf) out.problems.push_back("lines must end with CR LF");
    if (lines.size() < 5) {
        out.problems.push_back("too short for the default view and * BEGIN *");
        return out;
    }
    // The fourth number is checked but not stored.
    double head[4];
    for (int i = 0; i < 4; ++i) {
        const std::string f = fields(lines[i])[0];
        if (!isNumber(f))
            out.problems.push_back("line " + std::to_string(i + 1) + ": not a number");
        head[i] = numberAt(f);
    }
    out.list.lat = head[0];
    out.list.lonW = head[1];
    out.list.range = head[2];
    // The search starts after the four numbers and passes over the explanation lines, whatever
    // they hold.
    size_t i = 4;
    while (i < lines.size() && lines[i] != "* BEGIN *") ++i;
    if (i == lines.size()) {
        out.problems.push_back("no * BEGIN * line");
        return out;
    }
    for (++i; i < lines.size(); ++i) {
        const auto f = fields(lines[i]);
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // A blank line comes back as one empty field, so it is reported here as well.
        if (f.size() < 4) {
            out.problems.push_back(where + "a map record needs four values");
            continue;
        }
        if (!f[0].empty() && f[0][0] == '*') continue;  // a commented-out map
        if (!isNumber(f[1]) || !isNumber(f[2]) || !isNumber(f[3]))
            out.problems.push_back(where + "centre and range must be numbers");
        // Twelve is a full DOS name: eight characters, the dot and three more.
        if (f[0].size() > 12) out.problems.push_back(where + "map name longer than 12");
        MapEntry e{f[0], numberAt(f[1]), numberAt(f[2]), numberAt(f[3]), ""};
        if (f.size() > 4) e.note = f[4];
        out.list.maps.push_back(e);
    }
    // Commented-out maps were skipped above and do not count towards the limit.
    if (out.list.maps.size() > static_cast<size_t>(kMaxListedMaps))
        out.problems.push_back("more than 148 maps");
    return out;
}

std::string selectMapFor(const MapList& list, double lat, double lonW, double range) {
    if (list.maps.empty()) return "";
    // The station's own arithmetic is single precision.
    const float c = std::cos(static_cast<float>(lat) * 3.14159265f / 180);
    std::string chosen = list.maps.front().name;
    // A view fits when its offset plus its range stays below the map's range on both axes, at 60
    // miles to a degree. A view of range 64 lying half a degree north of a map's centre needs 30 +
    // 64 = 94, so a map of range 128 holds it and one of 64 does not. The comparison is strict: a
    // view as large as the map does not fit. The loop runs to the end so that later, smaller maps
    // replace earlier ones.
    for (const auto& m : list.maps) {
        const float dx = std::fabs(static_cast<float>(lonW - m.lonW)) * 60 * c + range;
        const float dy = std::fabs(static_cast<float>(lat - m.lat)) * 60 + range;
        if (dx < m.range && dy < m.range) chosen = m.name;
    }
    return chosen;
}

}  // namespace mapgen
