#pragma once
// The map list: the default view, then one record per map from large areas to small.
#include <string>
#include <vector>

namespace mapgen {

struct MapEntry {
    std::string name;
    double lat = 0;
    double lonW = 0;
    double range = 0;
    std::string note;  // free text after the four values
};

struct MapList {
    double lat = 0, lonW = 0, range = 0;  // the default view
    std::vector<MapEntry> maps;
};

inline constexpr int kMaxListedMaps = 148;  // more makes the station warn at start-up

// Entries are written in the order given; sortLargeToSmall puts them in the order the
// station's selection needs (stable, so equal ranges keep their order).
void sortLargeToSmall(std::vector<MapEntry>& maps);
std::string mapListText(const MapList& list);

struct ParsedList {
    MapList list;
    std::vector<std::string> problems;
};
ParsedList parseMapList(const std::string& text);

// The map the station shows for a view: the last listed map that holds the whole view,
// the first one when none does. Empty when the list is empty.
std::string selectMapFor(const MapList& list, double lat, double lonW, double range);

}  // namespace mapgen
