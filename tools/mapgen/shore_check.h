#pragma once
// Compares the shore a map file draws with the full-resolution shore, at the size of a
// screen pixel of the view range the map is made for.
#include <string>
#include <vector>

#include "mapgen/geometry.h"
#include "mapgen/map_file.h"

namespace mapgen {

struct ShoreComparison {
    size_t mapPoints = 0;        // water points of the map compared
    size_t referencePoints = 0;  // points along the reference shore compared
    double mapOff = 0;           // farthest map point from the reference, in pixels
    double referenceOff = 0;     // farthest reference point from the map's water lines
};

// `reference` are the full-resolution shores and rivers (degrees, x longitude east) and
// `shores` the shores alone; points within a pixel of the map's edge are not compared, and
// neither are reference features smaller than a pixel, which the map leaves out.
ShoreComparison compareShore(const MapFile& map, const MapSpec& spec,
                             const std::vector<Polyline>& reference,
                             const std::vector<Polyline>& shores);

}  // namespace mapgen
