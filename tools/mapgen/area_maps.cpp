/*
 * Lays out the square map tiles around a home point and names their files. Each level's view range
 * and extent factor fix the tile spacing, and from that follow the area covered, the tile centres
 * and the squares they serve. Splitting a tile halves that spacing, so four smaller tiles take
 * over the same square. The name functions write the view range into the file name and read it
 * back from there.
 */
#include "mapgen/area_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace mapgen {

namespace {

// Tiles stand a little closer than the selection allows, for the rounding of their centres
// in the list and the station's single-precision arithmetic.
constexpr double kSpacingShare = 0.9;

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// For 8-mile views and factor 1.5 this gives 2 x 0.9 x 0.5 x 8 = 7.2 miles between centres.
double spacingMiles(double viewRange, double factor) {
    return 2 * kSpacingShare * (factor - 1) * viewRange;
}

double round4(double v) {
    return std::round(v * 10000) / 10000;
}

// Brings a west longitude into (-180, 180], so 181 becomes -179 and -180 becomes 180. It corrects
// by one turn only, enough for a small step from a longitude already in range.
double wrapWest(double w) {
    if (w > 180) w -= 360;
    if (w <= -180) w += 360;
    return w;
}

AreaTile tileAt(double lat, double lonW, double viewRange, double factor, double halfLat,
                double halfLon) {
    AreaTile t;
    t.spec.lat = round4(lat);
    t.spec.lonW = round4(wrapWest(lonW));
    t.spec.range = factor * viewRange;
    t.spec.viewRange = viewRange;
    t.factor = factor;
    t.halfLat = halfLat;
    t.halfLon = halfLon;
    return t;
}

}  // namespace

const std::vector<AreaLevel>& areaLevels() {
    static const std::vector<AreaLevel> levels = {{256, 1, 2}, {128, 1, 2}, {64, 1, 2}, {32, 3, 2},
                                                  {16, 3, 2},  {8, 3, 1.5}, {4, 3, 2},  {2, 3, 2}};
    return levels;
}

double levelCoverage(const AreaLevel& level) {
    return level.across * spacingMiles(level.viewRange, level.factor) / 2;
}

std::vector<AreaTile> levelTiles(double lat, double lonW, const AreaLevel& level) {
    const double s = spacingMiles(level.viewRange, level.factor);
    // The east-west test uses the cosine of the view's latitude: tiles stand as close as
    // the view nearest the equator needs.
    const double equatorward = std::max(0.0, std::abs(lat) - levelCoverage(level) / 60);
    const double dLat = s / 60, dLon = s / (60 * std::cos(equatorward * M_PI / 180));
    // An odd `across` puts home exactly on the middle tile. Row 0 is the northernmost, and column
    // 0 has the largest west longitude.
    const int half = level.across / 2;
    std::vector<AreaTile> out;
    for (int row = 0; row < level.across; ++row)
        for (int col = 0; col < level.across; ++col)
            out.push_back(tileAt(lat + (half - row) * dLat, lonW - (col - half) * dLon,
                                 level.viewRange, level.factor, dLat / 2, dLon / 2));
    return out;
}

std::vector<AreaTile> splitTile(const AreaTile& t) {
    std::vector<AreaTile> out;
    // Spacing goes with factor - 1, so halving that part halves the spacing: 2 becomes 1.5, then
    // 1.25.
    const double f = 1 + (t.factor - 1) / 2;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            out.push_back(tileAt(t.spec.lat + (row == 0 ? 1 : -1) * t.halfLat / 2,
                                 t.spec.lonW + (col == 0 ? 1 : -1) * t.halfLon / 2,
                                 t.spec.viewRange, f, t.halfLat / 2, t.halfLon / 2));
    return out;
}

std::string tileName(const std::string& code, double viewRange, int index) {
    char buf[32];
    // The last two characters are the index in base 36: 12 gives "0C" and 36 gives "10".
    std::snprintf(buf, sizeof buf, "%s%03d%c%c.MAP", code.c_str(), static_cast<int>(viewRange),
                  kDigits[(index / 36) % 36], kDigits[index % 36]);
    return buf;
}

bool isAreaTileName(const std::string& name) {
    static const std::regex tile(R"(^[A-Z0-9]{1,3}\d{3}[0-9A-Z]{2}\.MAP$)");
    return std::regex_match(name, tile);
}

double areaTileViewRange(const std::string& name) {
    if (!isAreaTileName(name)) return 0;
    // Counted from the end, because the code in front may be one to three characters long: three
    // digits, two index characters and ".MAP" make nine.
    return std::stod(name.substr(name.size() - 9, 3));
}

bool isAreaCode(const std::string& code) {
    static const std::regex c(R"(^[A-Z0-9]{1,3}$)");
    return std::regex_match(code, c);
}

}  // namespace mapgen
