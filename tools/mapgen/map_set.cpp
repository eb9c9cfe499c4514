/*
 * Defines the maps to build and gathers the lines for each. loadSources reads the atlas files and
 * derives the grid cells along the United States land borders. shippedMaps joins a fixed table of
 * large areas with one map per state, sized from the state's shape, and sorts them for the
 * station's selection. layersFor then picks the lines for one map, and uses those grid cells to
 * keep land borders from being drawn as coast.
 */
#include "mapgen/map_set.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace mapgen {

namespace {

// Compared as text with the ids of the country shapes.
const char* const kUsaId = "840";

// fips is matched against the ids of the state shapes, so its leading zero matters; postal gives
// the file name and name the title.
struct StateCode {
    const char* fips;
    const char* postal;
    const char* name;
};
// The fifty states, the District of Columbia and Puerto Rico.
const StateCode kStates[] = {
    {"01", "AL", "Alabama"},
    {"02", "AK", "Alaska"},
    {"04", "AZ", "Arizona"},
    {"05", "AR", "Arkansas"},
    {"06", "CA", "California"},
    {"08", "CO", "Colorado"},
    {"09", "CT", "Connecticut"},
    {"10", "DE", "Delaware"},
    {"11", "DC", "District of Columbia"},
    {"12", "FL", "Florida"},
    {"13", "GA", "Georgia"},
    {"15", "HI", "Hawaii"},
    {"16", "ID", "Idaho"},
    {"17", "IL", "Illinois"},
    {"18", "IN", "Indiana"},
    {"19", "IA", "Iowa"},
    {"20", "KS", "Kansas"},
    {"21", "KY", "Kentucky"},
    {"22", "LA", "Louisiana"},
    {"23", "ME", "Maine"},
    {"24", "MD", "Maryland"},
    {"25", "MA", "Massachusetts"},
    {"26", "MI", "Michigan"},
    {"27", "MN", "Minnesota"},
    {"28", "MS", "Mississippi"},
    {"29", "MO", "Missouri"},
    {"30", "MT", "Montana"},
    {"31", "NE", "Nebraska"},
    {"32", "NV", "Nevada"},
    {"33", "NH", "New Hampshire"},
    {"34", "NJ", "New Jersey"},
    {"35", "NM", "New Mexico"},
    {"36", "NY", "New York"},
    {"37", "NC", "North Carolina"},
    {"38", "ND", "North Dakota"},
    {"39", "OH", "Ohio"},
    {"40", "OK", "Oklahoma"},
    {"41", "OR", "Oregon"},
    {"42", "PA", "Pennsylvania"},
    {"44", "RI", "Rhode Island"},
    {"45", "SC", "South Carolina"},
    {"46", "SD", "South Dakota"},
    {"47", "TN", "Tennessee"},
    {"48", "TX", "Texas"},
    {"49", "UT", "Utah"},
    {"50", "VT", "Vermont"},
    {"51", "VA", "Virginia"},
    {"53", "WA", "Washington"},
    {"54", "WV", "West Virginia"},
    {"55", "WI", "Wisconsin"},
    {"56", "WY", "Wyoming"},
    {"72", "PR", "Puerto Rico"},
};

// The spec's viewRange is left at 0, so mapArea takes the area from the full range.
SetMap area(const char* name, double lat, double lonW, double range, const char* title,
            WorldDetail world, bool states = false, bool outline = false, bool counties = false) {
    return {{name, lat, lonW, range, title}, world, states, outline, counties};
}

// Grid cells (a tenth of a degree) near the land borders of the United States, so the US
// outline can leave those stretches to the border lines.
std::set<std::pair<int, int>> usLandBorderCells(const Topology& world) {
    // An arc used by two or more countries, one of them the United States, is a land border. The
    // owners are sets, so a country that uses an arc twice counts once.
    std::set<std::pair<int, int>> cells;
    const auto& shapes = world.objects.at("countries");
    std::vector<std::set<std::string>> owners(world.arcs.size());
    for (const auto& s : shapes)
        for (int a : s.arcs) owners[a].insert(s.id);
    for (size_t a = 0; a < world.arcs.size(); ++a) {
        if (owners[a].size() < 2 || !owners[a].count(kUsaId)) continue;
        const Polyline& arc = world.arcs[a];
        for (size_t i = 0; i + 1 < arc.size(); ++i) {
            const double len = std::hypot(arc[i + 1].x - arc[i].x, arc[i + 1].y - arc[i].y);
            // Samples lie at most 0.05 degrees apart, half a cell, so long segments leave no gaps:
            // a length of 0.12 gives 3 steps of 0.04.
            const int steps = 1 + static_cast<int>(len / 0.05);
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                // floor keeps the grid even across zero: -969.5 must fall in cell -970, where a
                // plain cast would give -969. awayFrom computes its cells the same way, and the
                // two must stay in step.
                const int cx =
                    static_cast<int>(std::floor((arc[i].x + (arc[i + 1].x - arc[i].x) * t) * 10));
                const int cy =
                    static_cast<int>(std::floor((arc[i].y + (arc[i + 1].y - arc[i].y) * t) * 10));
                // The eight neighbours are added too, so a line from another source that runs
                // slightly beside this border is still caught.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) cells.insert({cx + dx, cy + dy});
            }
        }
    }
    return cells;
}

// Cuts out the points that fall in the given cells and returns the pieces between them. The points
// themselves are tested, not the segments joining them, and a piece left with a single point is
// dropped. Of five points with the third in a cell, the first two and the last two remain as
// separate lines.
std::vector<Polyline> awayFrom(const std::vector<Polyline>& lines,
                               const std::set<std::pair<int, int>>& cells) {
    std::vector<Polyline> out;
    for (const auto& line : lines) {
        Polyline cur;
        for (const auto& p : line) {
            const std::pair<int, int> c{static_cast<int>(std::floor(p.x * 10)),
                                        static_cast<int>(std::floor(p.y * 10))};
            if (cells.count(c)) {
                if (cur.size() >= 2) out.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(p);
            }
        }
        if (cur.size() >= 2) out.push_back(cur);
    }
    return out;
}

}  // namespace

// The smallest power of two that is not below miles, and at least 1: 300 gives 512, and 256 stays
// 256.
double rangeFor(double miles) {
    double r = 1;
    while (r < miles) r *= 2;
    return r;
}

Sources loadSources(const std::string& worldAtlasDir, const std::string& usAtlasDir) {
    Sources s;
    s.world110 = readSourceFile(worldAtlasDir + "/countries-110m.json");
    s.world50 = readSourceFile(worldAtlasDir + "/countries-50m.json");
    s.world10 = readSourceFile(worldAtlasDir + "/countries-10m.json");
    s.us = readSourceFile(usAtlasDir + "/counties-10m.json");
    // Needs world10 to be loaded already. The cells come from the most detailed borders and serve
    // maps of every detail level.
    s.usBorderCells = usLandBorderCells(s.world10);
    return s;
}

std::vector<SetMap> shippedMaps(const Sources& src) {
    using W = WorldDetail;
    std::vector<SetMap> maps = {
        area("WORLD.MAP", 0, 0, 8192, "World", W::Coarse),
        area("NAMERICA.MAP", 45, 100, 4096, "North America", W::Medium, true),
        area("AFRICA.MAP", 2, -17, 4096, "Africa", W::Medium),
        area("ASIA.MAP", 45, -90, 4096, "Asia", W::Medium),
        area("SAMERICA.MAP", -22, 60, 2048, "South America", W::Medium),
        area("EUROPE.MAP", 52, -15, 2048, "Europe", W::Medium),
        area("OCEANIA.MAP", -30, -150, 2048, "Australia and Oceania", W::Medium),
        area("USA.MAP", 39, 96, 2048, "United States", W::Medium, true, true),
        area("USEAST.MAP", 37, 82, 1024, "Eastern United States", W::Medium, true, true),
        area("USNE.MAP", 40, 77, 512, "Northeastern United States", W::Fine, true, true),
        area("MIDATL.MAP", 39.3, 76.9, 256, "Mid-Atlantic states", W::Fine, true, true),
    };
    std::vector<SetMap> states;
    const auto& shapes = src.us.objects.at("states");
    for (const auto& code : kStates) {
        auto it = std::find_if(shapes.begin(), shapes.end(),
                               [&](const Shape& s) { return s.id == code.fips; });
        // A state without a shape in the source gets no map.
        if (it == shapes.end()) continue;
        const Rect b = shapeBounds(src.us, *it);
        const double lat = std::round((b.ymin + b.ymax) / 2 * 100) / 100;
        double lonE = (b.xmin + b.xmax) / 2;
        // Bounds can reach west of -180, and their middle with them: -190 becomes 170, which is
        // written as -170 west.
        if (lonE < -180) lonE += 360;
        const double lonW = std::round(-lonE * 100) / 100;
        // The larger of half the height and half the width in miles, with the width shrunk by the
        // cosine. A state 4 degrees high and 6 wide at latitude 40 gives 120 and about 138; 1.2
        // times 138 is about 165, so its map gets range 256.
        const double half = std::max((b.ymax - b.ymin) / 2 * 60,
                                     (b.xmax - b.xmin) / 2 * 60 * std::cos(lat * M_PI / 180));
        const std::string name = std::string(code.postal) + ".MAP";
        states.push_back(area("", lat, lonW, std::max(16.0, rangeFor(1.2 * half)), code.name,
                              W::Fine, true, true, true));
        states.back().spec.name = name;
        // Replaces the plain state name that was passed to area as the title.
        states.back().spec.title = std::string(code.name) + " with county lines";
    }
    maps.insert(maps.end(), states.begin(), states.end());
    // Large areas first; among equal ranges the maps nearer home come later, so that the
    // home area's own map wins where neighbouring maps also hold the view.
    auto away = [](const SetMap& m) {
        return std::hypot(m.spec.lat - kHomeLat,
                          (m.spec.lonW - kHomeLonW) * std::cos(kHomeLat * M_PI / 180));
    };
    // Range decides first, and distance from home matters between equal ranges alone. Maps equal
    // in both keep the order they were added in.
    std::stable_sort(maps.begin(), maps.end(), [&](const SetMap& a, const SetMap& b) {
        if (a.spec.range != b.spec.range) return a.spec.range > b.spec.range;
        return away(a) > away(b);
    });
    return maps;
}

std::vector<Layer> layersFor(const Sources& src, const SetMap& m) {
    const Topology& world = m.world == WorldDetail::Coarse   ? src.world110
                            : m.world == WorldDetail::Medium ? src.world50
                                                             : src.world10;
    std::vector<Layer> layers;
    ArcPick coast{ArcSet::Exterior, {}, ""};
    // The United States coast is left out here because it is added below from the more detailed
    // state shapes.
    if (m.usOutline) coast.skipOwners = {kUsaId};
    layers.push_back({colour::kWater, stitch(pickLines(world, "countries", coast)), 1});
    layers.push_back(
        {colour::kBorder, stitch(pickLines(world, "countries", {ArcSet::Interior, {}, ""})), 1});
    if (m.usOutline) {
        auto outline = pickLines(src.us, "states", {ArcSet::Exterior, {}, ""});
        // The outer edge of the states also runs along the land borders, which would come out in
        // the water colour. Those stretches are cut away, and the country borders in the layer
        // above draw them instead.
        layers.push_back({colour::kWater, stitch(awayFrom(stitch(outline), src.usBorderCells)), 1});
    }
    if (m.usStates)
        layers.push_back(
            {colour::kBorder, stitch(pickLines(src.us, "states", {ArcSet::Interior, {}, ""})), 1});
    // The weight of 2 doubles the tolerance for county lines, so they lose detail before coasts
    // and borders do when the records run short.
    if (m.usCounties)
        layers.push_back({colour::kMinor,
                          stitch(pickLines(src.us, "counties", {ArcSet::Interior, {}, "states"})),
                          2});
    return layers;
}

}  // namespace mapgen
