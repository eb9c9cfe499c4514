// A gazetteer document (cities.json) as the map generator reads it: the places inside the
// home area's box, then their labels. Places lie inside the box at real positions; labels
// keep to the station's 12 characters and the ranges asked for.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "mapgen/places.h"

using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(mapgen_places) {
    const mapgen::Rect box{-77.5, -75.5, 38, 40};
    auto places = mapgen::readPlaces(std::string(bytes), box);
    for (const auto& p : places) {
        require(box.contains({-p.lonW, p.lat}), "places inside the box");
        require(mapgen::shortPlaceName(p.name, 12).size() <= 12, "short names within 12");
    }
    for (const auto& l : mapgen::placeLabels(places, {}, 16, 0.5)) {
        require(l.name.size() <= 12, "labels of at most 12 characters");
        require(l.maxRange >= 0.5 && l.maxRange <= 16, "label ranges as asked");
        require(std::isfinite(l.lat) && std::isfinite(l.lonW), "labels at real positions");
    }
}
