#pragma once
// Shores, lakes, rivers and borders from the GSHHG database through the Generic Mapping
// Tools: `gmt coast -M` prints the lines of a region as multi-segment text.
#include <string>
#include <vector>

#include "mapgen/geometry.h"

namespace mapgen {

// Lines of multi-segment text: "lon lat" per line (blank or tab separated), segments
// separated by lines starting with ">"; "#" lines are comments. Points are x = longitude
// east, y = latitude. Lines that are not two numbers end the segment they are in.
std::vector<Polyline> parseGmtSegments(const std::string& text);

enum class GmtFeature {
    Shore,            // coasts, lake shores, islands in lakes, ponds (-W)
    Rivers,           // permanent rivers (-Ir)
    NationalBorders,  // (-N1)
    StateBorders,     // states and provinces in the Americas and Australia (-N2)
};

struct GmtQuery {
    GmtFeature feature = GmtFeature::Shore;
    Rect region;            // degrees, x longitude east (-180..360), y latitude
    char resolution = 'f';  // f full, h high, i intermediate, l low, c crude
    double minAreaKm2 = 0;  // shore features smaller than this are left out
};

// The arguments after "gmt" for a query.
std::vector<std::string> gmtArguments(const GmtQuery& q);

// Runs `gmt coast` (the program `gmt` found on PATH, or the one given) and returns its
// lines, joined across the database's bins. Throws std::runtime_error when gmt cannot run
// or fails.
std::vector<Polyline> gmtLines(const GmtQuery& q, const std::string& gmt = "gmt");

// True when `gmt` runs here and has the full-resolution GSHHG data.
bool gmtAvailable(const std::string& gmt = "gmt");

// Joins lines whose ends lie within `tolerance` degrees of each other; the database cuts
// every line at the edges of its bins.
std::vector<Polyline> joinNearEnds(std::vector<Polyline> lines, double tolerance = 1e-7);

}  // namespace mapgen
