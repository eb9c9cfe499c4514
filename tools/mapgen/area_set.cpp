/*
 * Turns a home point into a set of named maps, level by level. buildArea lays out each level's
 * tiles, queries shores, rivers and borders once for the box around them, and builds a first map
 * per tile. refine then spends the remaining map allowance on splitting the tiles whose detail is
 * coarsest. Sorting, naming and titling come last, since splitting changes the number and order of
 * tiles. LevelWork keeps a level's layers between these stages, so that split tiles are built from
 * the lines already fetched.
 */
#include "mapgen/area_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace mapgen {

namespace {

constexpr double kLargestCountyView = 32;

// mapArea gives offsets from the map's centre, and longitude is counted positive to the west in
// MapSpec but to the east here. With lonW 75 and an xmin of -0.5, the west edge is -75.5.
Rect absoluteArea(const MapSpec& spec) {
    const Rect r = mapArea(spec);
    const double lonE = -spec.lonW;
    return {lonE + r.xmin, lonE + r.xmax, spec.lat + r.ymin, spec.lat + r.ymax};
}

Rect unionOf(const std::vector<MapSpec>& specs) {
    // The box starts inside out so that the first map replaces all four edges. An empty list
    // therefore returns an inverted box.
    Rect u{1e9, -1e9, 1e9, -1e9};
    for (const auto& s : specs) {
        const Rect r = absoluteArea(s);
        u = {std::min(u.xmin, r.xmin), std::max(u.xmax, r.xmax), std::min(u.ymin, r.ymin),
             std::max(u.ymax, r.ymax)};
    }
    // A margin of 0.02 degrees goes round the whole box; latitudes are then held at the poles, but
    // longitudes are not wrapped or limited.
    const double m = 0.02;
    return {u.xmin - m, u.xmax + m, std::max(u.ymin - m, -90.0), std::min(u.ymax + m, 90.0)};
}

// GSHHG's own resolutions: full (tens of metres) where a pixel is that small.
char resolutionFor(double viewRange) {
    return viewRange <= 16 ? 'f' : viewRange <= 64 ? 'h' : 'i';
}

std::vector<Polyline> query(const AreaSources& src, GmtFeature f, const Rect& box, double range) {
    GmtQuery q = shoreQuery(box, range);
    q.feature = f;
    return gmtLines(q, src.gmt);
}

}  // namespace

GmtQuery shoreQuery(const Rect& box, double viewRange) {
    GmtQuery q;
    q.region = box;
    q.resolution = resolutionFor(viewRange);
    // One degree is about 111.2 km, so this is the size of a view pixel on the ground. Areas
    // smaller than one such pixel squared are left out of the query.
    const double pixelKm = pixelDegrees(viewRange) * 111.2;
    q.minAreaKm2 = pixelKm * pixelKm;
    return q;
}

// Covers the tiles of all levels up to the given range. A range below the smallest level selects
// no tiles and yields the inverted box of unionOf.
Rect areaBox(double lat, double lonW, double upToRange) {
    std::vector<MapSpec> all;
    for (const auto& level : areaLevels()) {
        if (level.viewRange > upToRange) continue;
        for (const auto& t : levelTiles(lat, lonW, level)) all.push_back(t.spec);
    }
    return unionOf(all);
}

namespace {

struct Candidate {
    AreaTile tile;
    MapFile file;
    double pixels = 0;
    // The mark stays with the tile through later calls of refine, so a split that did not pay is
    // not tried again.
    bool final = false;  // splitting it gained nothing
};

struct LevelWork {
    AreaLevel level;
    std::vector<Layer> layers;
    std::vector<Candidate> tiles;
};

Candidate make(const AreaTile& t, const std::vector<Layer>& layers,
               const std::vector<Label>& labels) {
    Candidate c{t, buildMap(t.spec, layers, labels), 0, false};
    // Expresses the file's tolerance in view pixels: pixelDegrees times scale is the size of one
    // pixel in file units. A tolerance of 6 where a pixel is 3 units gives 2.
    c.pixels = c.file.tolerance / (pixelDegrees(t.spec.viewRange) * c.file.scale);
    return c;
}

// Splits the coarsest tiles of these levels while the maps allowed last.
void refine(std::vector<LevelWork>& work, const std::vector<Label>& labels, int& maps, int maxMaps,
            double upToRange) {
    for (;;) {
        LevelWork* lw = nullptr;
        size_t at = 0;
        // Tiles at one pixel or better need no split; the small excess keeps rounding from
        // selecting a tile that is just at one pixel.
        double worst = 1.0001;
        for (auto& w : work) {
            if (w.level.viewRange > upToRange) continue;
            for (size_t i = 0; i < w.tiles.size(); ++i)
                if (!w.tiles[i].final && w.tiles[i].pixels > worst) {
                    worst = w.tiles[i].pixels;
                    lw = &w;
                    at = i;
                }
        }
        // A split replaces one map by four, a net gain of three. With 58 maps and room for 60 it
        // stops, even though two places remain.
        if (!lw || maps + 3 > maxMaps) return;
        std::vector<Candidate> four;
        double after = 0;
        for (const auto& t : splitTile(lw->tiles[at].tile)) {
            four.push_back(make(t, lw->layers, labels));
            after = std::max(after, four.back().pixels);
        }
        // The worst of the four must be at least 3 percent better than the tile they replace. From
        // 2.0, a result of 1.95 exceeds 1.94, so the tile is kept whole and no maps are spent.
        // Each turn thus either marks a tile or uses up allowance, which ends the loop.
        if (after > worst * 0.97) {
            lw->tiles[at].final = true;
            continue;
        }
        lw->tiles.erase(lw->tiles.begin() + static_cast<long>(at));
        lw->tiles.insert(lw->tiles.begin() + static_cast<long>(at), four.begin(), four.end());
        maps += 3;
    }
}

}  // namespace

std::vector<BuiltLevel> buildArea(double lat, double lonW, const std::string& code,
                                  const AreaSources& src, int maxMaps) {
    std::vector<Label> labels = src.labels;
    for (const auto& l : placeLabels(src.places, src.labels)) labels.push_back(l);
    std::vector<Polyline> counties;
    // Without the US source the county layer stays empty and the maps are built all the same.
    if (src.us) counties = stitch(pickLines(*src.us, "counties", {ArcSet::Interior, {}, "states"}));

    auto tell = [&](const std::string& what) {
        if (src.progress) src.progress(what);
    };
    std::vector<LevelWork> work;
    int maps = 0;
    int done = 0;
    const int levels = static_cast<int>(areaLevels().size());
    for (const auto& level : areaLevels()) {
        const double r = level.viewRange;
        char line[96];
        std::snprintf(line, sizeof line, "[%d/%d] %g-mile views: shores, rivers and borders",
                      ++done, levels, r);
        tell(line);
        LevelWork w{level, {}, {}};
        // Split tiles keep less around them than the level's own: one query serves them all.
        const auto tiles = levelTiles(lat, lonW, level);
        std::vector<MapSpec> specs;
        for (const auto& t : tiles) specs.push_back(t.spec);
        const Rect box = unionOf(specs);
        std::vector<Polyline> water = query(src, GmtFeature::Shore, box, r);
        for (auto& l : query(src, GmtFeature::Rivers, box, r)) water.push_back(std::move(l));
        std::vector<Polyline> borders = query(src, GmtFeature::NationalBorders, box, r);
        for (auto& l : query(src, GmtFeature::StateBorders, box, r))
            borders.push_back(std::move(l));
        w.layers = {{colour::kWater, water, 1}, {colour::kBorder, borders, 1}};
        // Wider views would be all county lines: there the state maps show them.
        if (r <= kLargestCountyView) w.layers.push_back({colour::kMinor, counties, 2});
        for (const auto& t : tiles) w.tiles.push_back(make(t, w.layers, labels));
        maps += static_cast<int>(tiles.size());
        work.push_back(std::move(w));
    }
    // Checked before any splitting, so refine starts within the limit. With three levels of one
    // tile and five of 3 x 3, as the level table is described, at least 48 maps are needed.
    if (maps > maxMaps)
        throw std::runtime_error("the area needs " + std::to_string(maps) +
                                 " maps and the list has room for " + std::to_string(maxMaps));
    // The views a station works at most get their pixels first.
    for (double upTo : {8.0, 16.0, 32.0, 1e9}) {
        char line[96];
        std::snprintf(line, sizeof line, "fitting the detail of views up to %g miles", upTo);
        tell(upTo > 1e8 ? std::string("fitting the detail of the wider views") : line);
        // The passes are cumulative: the first takes the levels up to 8 miles, the next adds 16,
        // and so on. They share the count in maps, so wider views get only what the closer ones
        // left.
        refine(work, labels, maps, maxMaps, upTo);
    }

    std::vector<BuiltLevel> out;
    for (auto& w : work) {
        BuiltLevel b{w.level, levelCoverage(w.level), 0, {}};
        // Larger tiles first: among those of one view range the station takes the last
        // that holds the view, the finest one.
        std::stable_sort(w.tiles.begin(), w.tiles.end(),
                         [](const Candidate& a, const Candidate& c) {
                             return a.tile.spec.range > c.tile.spec.range;
                         });
        int index = 0;
        for (auto& c : w.tiles) {
            // Names follow the sorted order, so this must come after the sort. The index in the
            // name counts from 0 and the title from 1: index 12 gives 0C in the name and "tile 13"
            // in the title.
            c.tile.spec.name = tileName(code, w.level.viewRange, index);
            char title[96];
            std::snprintf(title, sizeof title, "%s area, %g-mile views, tile %d of %zu",
                          code.c_str(), w.level.viewRange, index + 1, w.tiles.size());
            c.tile.spec.title = title;
            c.file.title = title;
            b.worstPixels = std::max(b.worstPixels, c.pixels);
            b.maps.push_back({c.tile.spec, std::move(c.file)});
            ++index;
        }
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace mapgen
