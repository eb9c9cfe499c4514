/*
 * Turns text into a position in degrees, north and east positive. parseHome takes a typed LAT,LON
 * and throws on bad input; homeFromConfig cuts fixed columns from a configuration's first line and
 * reports an unusable one by leaving found false.
 */
#include "mapgen/home_point.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace mapgen {

namespace {

// A whole field of digits and one point, as station lines write them; false otherwise.
bool fieldNumber(const std::string& field, double& out) {
    // The character test keeps out signs, blanks and exponents that strtod would accept. "1.2.3"
    // passes it, but strtod stops at the second point and the end test refuses it.
    if (field.empty() || field.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(field.c_str(), &end);
    return *end == '\0';
}

// A line too short for the field gives an empty string, which homeFromConfig's number and letter
// tests both refuse.
std::string cut(const std::string& line, size_t from, size_t to) {  // 1-based, inclusive
    return line.size() >= to ? line.substr(from - 1, to - from + 1) : std::string();
}

}  // namespace

std::pair<double, double> parseHome(const std::string& text) {
    const auto comma = text.find(',');
    size_t a = 0, b = 0;
    double lat = 0, lon = 0;
    try {
        if (comma == std::string::npos) throw std::invalid_argument("");
        lat = std::stod(text.substr(0, comma), &a);
        lon = std::stod(text.substr(comma + 1), &b);
    } catch (const std::exception&) {
        a = b = 0;
    }
    // Each half must be used up by stod: "39x,-76" gives a = 2 with the comma at 3. The negated
    // ranges also refuse NaN.
    if (comma == std::string::npos || a != comma || b != text.size() - comma - 1 ||
        !(lat >= -85 && lat <= 85) || !(lon >= -180 && lon <= 180))
        throw std::runtime_error(
            "--home needs LAT,LON in degrees (latitude within 85, "
            "longitude negative west), not " +
            text);
    return {lat, lon};
}

ConfiguredHome homeFromConfig(const std::string& text) {
    ConfiguredHome h;
    std::istringstream in(text);
    std::string own, line2, list;
    std::getline(in, own);
    std::getline(in, line2);
    std::getline(in, list);
    for (std::string* l : {&own, &list})
        while (!l->empty() && (l->back() == '\r' || l->back() == ' ')) l->pop_back();
    // Set before the position is read, so callers get the list name even when found is false.
    h.mapList = list;
    double latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
    const std::string ns = cut(own, 33, 33), ew = cut(own, 43, 43);
    if (!fieldNumber(cut(own, 26, 27), latDeg) || !fieldNumber(cut(own, 28, 32), latMin) ||
        !fieldNumber(cut(own, 35, 37), lonDeg) || !fieldNumber(cut(own, 38, 42), lonMin) ||
        (ns != "N" && ns != "S") || (ew != "W" && ew != "E"))
        return h;
    // Degrees and minutes: 3858.80 N gives 38 + 58.8 / 60 = 38.98.
    h.lat = (latDeg + latMin / 60) * (ns == "S" ? -1 : 1);
    h.lonE = (lonDeg + lonMin / 60) * (ew == "W" ? -1 : 1);
    h.found = (h.lat != 0 || h.lonE != 0) && std::fabs(h.lat) <= 85 && std::fabs(h.lonE) <= 180;
    return h;
}

}  // namespace mapgen
