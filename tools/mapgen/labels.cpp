/*
 * Reads a comma-separated label table and checks each entry. A bad line is reported with its
 * number and left out, while reading goes on, so one pass gathers the problems of the whole text.
 * The name check stands on its own and returns an empty string for a usable name.
 */
#include "mapgen/labels.h"

#include <regex>
#include <sstream>

namespace mapgen {

std::string labelNameProblem(const std::string& name) {
    if (name.empty()) return "empty name";
    if (name.size() > static_cast<size_t>(kMaxLabelName)) return "longer than 12 characters";
    // The table is split at commas, so a name holding one could not be read back.
    if (name.find(',') != std::string::npos) return "contains a comma";
    if (name.front() == ' ' || name.front() == '"') return "starts with a blank or a quote";
    for (unsigned char c : name)
        if (c < 32 || c > 126) return "contains a control or non-ASCII character";
    if (name.front() == '$') {
        // The shortest form is "$", symbol, colour and one character of text, as in "$A7X". This
        // length test must come before name[2] is read. Small letters a-f are refused as colours.
        if (name.size() < 4) return "a symbol label needs a symbol, a colour and a text";
        const char colour = name[2];
        if (!((colour >= '0' && colour <= '9') || (colour >= 'A' && colour <= 'F')))
            return "symbol colour must be 0-9 or A-F";
    }
    return "";
}

LabelTable parseLabels(const std::string& text) {
    LabelTable t;
    std::istringstream in(text);
    std::string line;
    // Plain decimals with optional blanks around them: "-76.5" and ".5" pass, "1e3" does not.
    // Matching the whole field first matters because stod would accept "12abc" as 12.
    static const std::regex number(R"(^ *[+-]?(\d+\.?\d*|\.\d+) *$)");
    // Blank and comment lines are counted too, so the number reported is the one an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ls(line);
        for (std::string part; std::getline(ls, part, ',');) f.push_back(part);
        const std::string where = "line " + std::to_string(n) + ": ";
        // A missing name still leaves an empty first field, so ",39,76,8" gets past this test and
        // is reported as an empty name.
        if (f.size() != 4) {
            t.problems.push_back(where + "needs name, latitude, longitude, range");
            continue;
        }
        if (std::string p = labelNameProblem(f[0]); !p.empty()) {
            t.problems.push_back(where + f[0] + ": " + p);
            continue;
        }
        if (!std::regex_match(f[1], number) || !std::regex_match(f[2], number) ||
            !std::regex_match(f[3], number)) {
            t.problems.push_back(where + "latitude, longitude and range must be numbers");
            continue;
        }
        Label l{f[0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
        // The limits themselves are allowed for latitude and longitude, but the range must be
        // above zero.
        if (l.lat < -90 || l.lat > 90 || l.lonW < -180 || l.lonW > 180 || l.maxRange <= 0) {
            t.problems.push_back(where + "position or range out of bounds");
            continue;
        }
        t.labels.push_back(l);
    }
    return t;
}

}  // namespace mapgen
