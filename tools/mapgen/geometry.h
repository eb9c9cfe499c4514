#pragma once
// Plane geometry for map making: polylines, clipping, simplification, joining.
#include <vector>

namespace mapgen {

struct Pt {
    double x = 0;
    double y = 0;
    bool operator==(const Pt&) const = default;
};
using Polyline = std::vector<Pt>;

struct Rect {
    double xmin, xmax, ymin, ymax;
    bool contains(Pt p) const { return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax; }
};

// The parts of a polyline inside the rectangle; a line that leaves and re-enters gives
// separate parts, with points added where it crosses the edge.
std::vector<Polyline> clipPolyline(const Polyline& line, const Rect& r);

// Douglas-Peucker: drops points closer than `tolerance` to the line through the points kept.
// Both endpoints always stay.
Polyline simplify(const Polyline& line, double tolerance);

// Joins polylines that share an endpoint (exactly equal) into longer ones, reversing as
// needed, so fewer breaks are needed between them.
std::vector<Polyline> stitch(std::vector<Polyline> lines);

}  // namespace mapgen
