#pragma once
// Vector sources: TopoJSON topologies and GeoJSON features, in degrees (longitude east).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "mapgen/geometry.h"

namespace mapgen {

struct Shape {
    std::string id;
    std::string name;
    std::vector<int> arcs;        // arc indices (a reversed arc ~i is listed as i)
    std::vector<Polyline> lines;  // the rings and lines themselves (GeoJSON)
};

struct Topology {
    std::vector<Polyline> arcs;
    std::map<std::string, std::vector<Shape>> objects;
};

// Thrown for input that is not a usable TopoJSON or GeoJSON document.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Topology readTopology(const nlohmann::json& doc);
// A GeoJSON FeatureCollection, Feature or bare geometry as one object named "features";
// polygon rings become closed polylines, points are ignored.
Topology readGeoJson(const nlohmann::json& doc);
// Either kind, told apart by the document's "type".
Topology readSource(const nlohmann::json& doc);
Topology readSourceFile(const std::string& path);

// Which shapes of an object use each arc.
enum class ArcSet { All, Interior, Exterior };
struct ArcPick {
    ArcSet set = ArcSet::All;
    // Exterior arcs whose one owner has one of these ids are left out.
    std::vector<std::string> skipOwners;
    // Arcs that some shape of this other object uses are left out.
    std::string notIn;
};
// The polylines of an object picked by arc use: Interior arcs are shared by two different
// shapes (borders), Exterior arcs belong to one shape only (outlines such as coasts).
// GeoJSON objects carry lines, not arcs: every line of the object is returned for All.
std::vector<Polyline> pickLines(const Topology& t, const std::string& object, const ArcPick& pick);

// The bounding box of one shape's arcs, in degrees; longitudes of a shape that crosses the
// date line are shifted so the box is continuous (west may be below -180).
Rect shapeBounds(const Topology& t, const Shape& s);

}  // namespace mapgen
