#pragma once
// The maps of one station's own area: around its home point, tiles of detailed maps for
// each view range from 256 miles down to 2, so that the station finds a map made for the
// view wherever the operator looks near home.
#include <string>
#include <vector>

#include "mapgen/map_file.h"

namespace mapgen {

struct AreaLevel {
    double viewRange;  // the views the level's tiles are made for
    int across;        // tiles per side before any is split, the home point in the middle one
    double factor;     // their extent, in view ranges
};
// 256, 128 and 64 miles one map each; 32 and 16 miles 3 x 3 tiles of twice the view range;
// 8 miles 3 x 3 of 1.5 times; 4 and 2 miles 3 x 3 of twice the view range.
const std::vector<AreaLevel>& areaLevels();

// One tile: the square of view centres it serves and its map.
struct AreaTile {
    MapSpec spec;  // centre, extent (factor x view range) and view range; no name yet
    double factor = 2;
    double halfLat = 0, halfLon = 0;  // the square it serves, degrees each way
};

// A tile of extent f x R is chosen for views of range R whose centre lies less than
// (f - 1) x R miles from its own each way; the tiles of a level stand closer than that, so
// every view of the level's range inside the square `levelCoverage` miles each way from
// home (east and west as many degrees as those miles make at the square's edge nearest the
// equator) is inside one of them. Rows run north to south, columns west to east.
std::vector<AreaTile> levelTiles(double lat, double lonW, const AreaLevel& level);
double levelCoverage(const AreaLevel& level);

// The four tiles of half the spacing that serve the same square: each keeps less around it,
// so it holds more detail in the same records.
std::vector<AreaTile> splitTile(const AreaTile& tile);

// "ANN0080C.MAP": the area code, the view range in three digits, then the tile's number
// within its level in two characters 0-9, A-Z.
std::string tileName(const std::string& code, double viewRange, int index);
bool isAreaTileName(const std::string& name);
// The view range an area map is made for, from its name (0 for other names).
double areaTileViewRange(const std::string& name);
// One to three letters or digits: the map list's extension and the tiles' prefix.
bool isAreaCode(const std::string& code);

}  // namespace mapgen
