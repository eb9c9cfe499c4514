#pragma once
// The map set shipped with the station, built from Natural Earth (world-atlas) and US Census
// (us-atlas) topologies.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mapgen/map_file.h"
#include "mapgen/map_list.h"
#include "mapgen/topology.h"

namespace mapgen {

struct Sources {
    Topology world110, world50, world10;          // countries-*.json
    Topology us;                                  // counties-10m.json: counties, states, nation
    std::set<std::pair<int, int>> usBorderCells;  // tenth-degree cells by US land borders
};
Sources loadSources(const std::string& worldAtlasDir, const std::string& usAtlasDir);

// The home area of the demonstration station: the default view of the map list, and the
// code of its area maps.
inline constexpr double kHomeLat = 38.98;
inline constexpr double kHomeLonW = 76.48;
inline constexpr double kHomeRange = 16;
inline constexpr const char* kHomeCode = "ANN";

enum class WorldDetail { Coarse, Medium, Fine };
struct SetMap {
    MapSpec spec;
    WorldDetail world = WorldDetail::Medium;
    bool usStates = false;    // state lines
    bool usOutline = false;   // the finer US coast in place of the world one
    bool usCounties = false;  // county lines, dotted
};

// Every map of the set but the home area's, from large areas to small.
std::vector<SetMap> shippedMaps(const Sources& src);

// The lines of one map, by colour.
std::vector<Layer> layersFor(const Sources& src, const SetMap& m);

// The smallest power of two not below `miles` (at least 1).
double rangeFor(double miles);

}  // namespace mapgen
