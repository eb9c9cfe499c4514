#pragma once
// Where a station's own area lies: a point given as LAT,LON, or the own position in the
// station's configuration file.
#include <string>
#include <utility>

namespace mapgen {

// "LAT,LON" in degrees, the longitude negative west (as maps print it): latitude and
// longitude east. Throws std::runtime_error with what is wrong.
std::pair<double, double> parseHome(const std::string& text);

struct ConfiguredHome {
    bool found = false;       // the own position line holds a position other than 0, 0
    double lat = 0, lonE = 0;  // degrees, longitude east
    std::string mapList;       // the map list the station loads ("MAPLIST.ZLT")
};

// The configuration file's text: its first line is the own position line (latitude at
// columns 26-33 as DDMM.MM and N or S, longitude at 35-43 as DDDMM.MM and W or E), its third
// the map list's name.
ConfiguredHome homeFromConfig(const std::string& text);

}  // namespace mapgen
