#pragma once
// Builds the maps of a station's own area from GSHHG (through gmt), county lines and
// place names, choosing for each level the largest tiles that keep every shore detail a
// pixel shows within the station's 1500 records.
#include <functional>
#include <string>
#include <vector>

#include "mapgen/area_maps.h"
#include "mapgen/gmt_source.h"
#include "mapgen/map_file.h"
#include "mapgen/places.h"
#include "mapgen/topology.h"

namespace mapgen {

struct AreaSources {
    std::string gmt = "gmt";
    const Topology* us = nullptr;  // us-atlas counties-10m for county lines, if given
    std::vector<Label> labels;     // the label table, first in every map
    std::vector<Place> places;     // gazetteer places near the area
    // Told what is being done, a line at a time, while the area is built.
    std::function<void(const std::string&)> progress;
};

struct BuiltMap {
    MapSpec spec;
    MapFile file;
};

struct BuiltLevel {
    AreaLevel level;
    double coverage = 0;     // miles each way from home
    double worstPixels = 0;  // the coarsest simplification of its tiles, in pixels
    std::vector<BuiltMap> maps;
};

// Tiles that need more than a pixel's simplification to fit are split into four, the
// detailed levels (8 miles and less) first, while the area stays within `maxMaps` maps.
std::vector<BuiltLevel> buildArea(double lat, double lonW, const std::string& code,
                                  const AreaSources& src, int maxMaps);

// The box (degrees, x longitude east) holding what the levels of the area up to this view
// range can show.
Rect areaBox(double lat, double lonW, double upToRange);

// The GSHHG data for the maps of one view range: resolution and the smallest area kept.
GmtQuery shoreQuery(const Rect& box, double viewRange);

}  // namespace mapgen
