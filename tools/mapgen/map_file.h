#pragma once
// The station's map file: a header, integer point records broken by attribute records that
// set the colour of the next polyline, then the labels.
#include <string>
#include <vector>

#include "mapgen/geometry.h"

namespace mapgen {

// What the station holds for one map in memory.
inline constexpr int kMaxRecords = 1500;
inline constexpr int kMaxLabels = 99;
inline constexpr int kMaxLabelName = 12;
inline constexpr int kCoordLimit = 32767;

// Colours of map lines as the station draws them.
namespace colour {
inline constexpr int kWater = 3;   // coasts, lakes, rivers
inline constexpr int kBorder = 6;  // national and state boundaries
inline constexpr int kMinor = 8;   // drawn dotted: county lines
inline constexpr int kRoad = 12;   // also 4 and 7
}  // namespace colour

struct Label {
    std::string name;  // up to 12 characters; "$" + symbol + colour + text carries a symbol
    double lat = 0;
    double lonW = 0;  // west positive
    double maxRange = 0;
};

// One record: a point (x != 0), or an attribute record (x == 0) whose y is the colour, or
// -1 for the start of the labels.
struct Record {
    int x = 0;
    int y = 0;
    bool operator==(const Record&) const = default;
};

struct MapFile {
    double originLat = 0;
    double tolerance = 0;  // of the simplification, in map units (as the screen stretches x)
    double originLonW = 0;
    double scale = 1;  // map units per degree
    double range = 0;  // catalogue range, kept in the header for readers
    std::string title;
    std::vector<Record> records;  // the label marker is not among them
    std::vector<Label> labels;
    int recordCount() const { return static_cast<int>(records.size()) + (labels.empty() ? 0 : 1); }
};

// A set of lines (degrees, longitude east) drawn in one colour. Lines of a heavier weight
// are simplified more when the map has to shed points.
struct Layer {
    int colour = colour::kBorder;
    std::vector<Polyline> lines;
    double weight = 1;
};

struct MapSpec {
    std::string name;  // DOS 8.3, upper case
    double lat = 0;
    double lonW = 0;
    double range = 0;  // miles, as listed
    std::string title;
    // The largest view range the map is made for, or 0 for any view it is chosen for. When
    // set, the map keeps just what views up to that range can show, and no detail finer
    // than a screen pixel at that range.
    double viewRange = 0;
};

// The area a map keeps, in degrees relative to its centre (x east, y north): a little
// more than the screen shows at the largest view the map is chosen for.
Rect mapArea(const MapSpec& spec);

// The screen's pixels at a view range, in degrees of latitude: a pixel is range / 10000
// degrees high, and as wide as that after the screen's horizontal stretch of 48/35.
inline constexpr double kPixelAspect = 48.0 / 35.0;
inline double pixelDegrees(double viewRange) {
    return viewRange / 10000;
}

// Clips, projects and simplifies the layers to fit the station's point table, and picks the
// labels inside the map's area (in the order given, at most 99). Lines are simplified as
// the screen shows them (x stretched by kPixelAspect), never finer than a pixel of the
// spec's view range, and more when that is needed to fit.
MapFile buildMap(const MapSpec& spec, const std::vector<Layer>& layers,
                 const std::vector<Label>& labels);

// The file text, lines ending CR LF.
std::string mapText(const MapFile& m);

// A number as the map files hold it: plain decimal, no exponent, no trailing zeros.
std::string decimalText(double v);

// Reads a map file the way the station does, and lists every way it breaks the station's
// limits or layout (an empty list: the file is sound).
struct ParsedMap {
    MapFile map;
    std::vector<std::string> problems;
};
ParsedMap parseMap(const std::string& text);

// True for an upper-case DOS 8.3 file name.
bool isDosName(const std::string& name);

}  // namespace mapgen
