// mapgen: makes the station's map files and map list from TopoJSON or GeoJSON data.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapgen/area_maps.h"
#include "mapgen/area_set.h"
#include "mapgen/file_io.h"
#include "mapgen/gmt_source.h"
#include "mapgen/home_point.h"
#include "mapgen/labels.h"
#include "mapgen/map_file.h"
#include "mapgen/map_list.h"
#include "mapgen/map_set.h"
#include "mapgen/places.h"
#include "mapgen/shore_check.h"
#include "mapgen/topology.h"

namespace fs = std::filesystem;
using namespace mapgen;

namespace {

const char* const kUsage =
    "usage:\n"
    "  mapgen set --world-atlas DIR --us-atlas DIR --labels FILE --places FILE --out DIR\n"
    "             [--gmt PROGRAM]\n"
    "      the shipped set: DIR/MAPLIST.ZLT and DIR/MAPS/*.MAP\n"
    "  mapgen area --home LAT,LON --code XXX --base MAPLIST.ZLT --out DIR [--us-atlas DIR]\n"
    "              [--labels FILE] [--places FILE] [--gmt PROGRAM]\n"
    "      the detailed maps around LAT,LON (longitude negative west) in DIR/MAPS and a\n"
    "      map list DIR/MAPLIST.XXX: the base list's maps, then these\n"
    "  mapgen map --out FILE --lat DEG --lon DEG_WEST --range MILES [--title TEXT]\n"
    "             [--labels FILE] --layer COLOUR=SOURCE[@OBJECT[:interior|:exterior]] ...\n"
    "      one map from TopoJSON or GeoJSON sources\n"
    "  mapgen check --list FILE --maps DIR [--also DIR]\n"
    "      reads every map as the station does and checks it against the list (listed\n"
    "      maps may also lie in the --also folder)\n"
    "  mapgen shore-check --list FILE --maps DIR [--levels 2,4,8] [--gmt PROGRAM]\n"
    "      compares the shores of the area maps for those view ranges with GSHHG\n"
    "  mapgen gmt-ok [--gmt PROGRAM]\n"
    "      exit status 0 when gmt runs with the full-resolution GSHHG data\n";

// A multimap because --layer may be repeated: runMap walks all its values, while get returns a
// single one and suits options given once.
struct Args {
    std::string command;
    std::multimap<std::string, std::string> opts;
    std::string get(const std::string& k, const std::string& def = "") const {
        auto it = opts.find(k);
        return it == opts.end() ? def : it->second;
    }
};

// Reads a required option as a number; an empty value counts as missing. The whole text must be
// used, so "12mi" fails with 2 of 4 characters read. A failed conversion sets used to 0, which
// cannot equal the size of a non-empty value.
double number(const Args& a, const std::string& k) {
    const std::string v = a.get(k);
    if (v.empty()) throw std::runtime_error("missing --" + k);
    size_t used = 0;
    double d = 0;
    try {
        d = std::stod(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != v.size()) throw std::runtime_error("--" + k + " needs a number, not " + v);
    return d;
}

// No path means no labels, since the option is optional. With a bad table, all its problems are
// printed before the throw, so they can be mended in one go.
std::vector<Label> loadLabels(const std::string& path) {
    if (path.empty()) return {};
    LabelTable t = parseLabels(readFile(path));
    for (const auto& p : t.problems) std::cerr << path << ": " << p << "\n";
    if (!t.problems.empty()) throw std::runtime_error("fix the label table first");
    return t.labels;
}

std::vector<Place> loadPlaces(const std::string& path, double lat, double lonW) {
    if (path.empty()) return {};
    // Place names matter up to the 32-mile views; farther ones only slow the spacing out.
    return readPlaces(readFile(path), areaBox(lat, lonW, 32));
}

// Writes the area's maps into out/MAPS, adds them to the list and tells what they cover.
void writeArea(const std::vector<BuiltLevel>& levels, const fs::path& out, MapList& list) {
    fs::create_directories(out / "MAPS");
    for (const auto& level : levels) {
        // Both are the largest figure of a single map in the level, not sums, because the
        // station's limits on records and labels apply per map.
        int most = 0;
        size_t labels = 0;
        for (const auto& m : level.maps) {
            writeFile(out / "MAPS" / m.spec.name, mapText(m.file));
            // Appended behind the maps already listed. Both callers then sort with a stable sort,
            // so this position decides the order among equal ranges.
            list.maps.push_back({m.spec.name, m.spec.lat, m.spec.lonW, m.spec.range, m.spec.title});
            most = std::max(most, m.file.recordCount());
            labels = std::max(labels, m.file.labels.size());
        }
        std::printf(
            "%3g-mile views: %2zu maps, views within %.1f miles of home; "
            "coarsest %.2f pixels, at most %d records, %zu labels\n",
            level.level.viewRange, level.maps.size(), level.coverage, level.worstPixels, most,
            labels);
    }
}

// What the list leaves for an area, keeping room for a few maps of the user's own.
int roomForArea(const MapList& list) {
    // With 60 maps listed this gives 148 - 60 - 6 = 82. Beyond 142 listed maps the result is
    // negative.
    return kMaxListedMaps - static_cast<int>(list.maps.size()) - 6;
}

// Writes the general maps first, then the home area's, collecting both in one list that is saved
// last. The list has to hold the general maps before buildArea is called, because roomForArea
// counts them to set the area's limit.
int runSet(const Args& a) {
    const std::string out = a.get("out");
    if (out.empty() || a.get("world-atlas").empty() || a.get("us-atlas").empty())
        throw std::runtime_error("set needs --world-atlas, --us-atlas and --out");
    // Loaded ahead of the large topologies, so a faulty label table stops the run before anything
    // is written.
    const auto labels = loadLabels(a.get("labels"));
    const Sources src = loadSources(a.get("world-atlas"), a.get("us-atlas"));
    fs::create_directories(fs::path(out) / "MAPS");
    MapList list{kHomeLat, kHomeLonW, kHomeRange, {}};
    for (const auto& m : shippedMaps(src)) {
        const MapFile f = buildMap(m.spec, layersFor(src, m), labels);
        writeFile(fs::path(out) / "MAPS" / m.spec.name, mapText(f));
        list.maps.push_back({m.spec.name, m.spec.lat, m.spec.lonW, m.spec.range, m.spec.title});
        std::printf("%-12s range %5g  %4d records  %2zu labels  scale %g\n", m.spec.name.c_str(),
                    m.spec.range, f.recordCount(), f.labels.size(), f.scale);
    }
    AreaSources area;
    area.gmt = a.get("gmt", "gmt");
    // Points into src, which must stay alive until buildArea returns.
    area.us = &src.us;
    area.labels = labels;
    area.places = loadPlaces(a.get("places"), kHomeLat, kHomeLonW);
    writeArea(buildArea(kHomeLat, kHomeLonW, kHomeCode, area, roomForArea(list)), out, list);
    // Stable: area maps stay after the others of their range, and win where both hold a view.
    sortLargeToSmall(list.maps);
    writeFile(fs::path(out) / "MAPLIST.ZLT", mapListText(list));
    return 0;
}

// Checks the options, home point, base list and label table before writeArea creates any file. The
// new list is the base list without its area tiles, plus the tiles built here.
int runArea(const Args& a) {
    const fs::path out = a.get("out");
    std::string code = a.get("code");
    // toupper is undefined for negative values, which a plain char may hold for non-ASCII input;
    // hence the cast to unsigned char.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (out.empty() || a.get("home").empty() || a.get("base").empty())
        throw std::runtime_error("area needs --home, --code, --base and --out");
    if (!isAreaCode(code))
        throw std::runtime_error("--code needs one to three letters or digits, not " + code);
    // The shipped list names the demonstration area's maps: new ones must not replace them.
    if (code == kHomeCode)
        throw std::runtime_error(code + " is the shipped home area's code: choose another");
    const auto [lat, lonE] = parseHome(a.get("home"));
    // parseHome gives east positive, the maps and list use west positive. Zero is handled apart so
    // that it does not turn into negative zero.
    const double lonW = lonE == 0 ? 0 : -lonE;
    const ParsedList base = parseMapList(readFile(a.get("base")));
    for (const auto& p : base.problems) std::cerr << a.get("base") << ": " << p << "\n";
    if (!base.problems.empty()) throw std::runtime_error("the base list has problems");

    // Declared outside the block that fills it because area.us keeps its address until buildArea
    // has run.
    Topology us;
    AreaSources area;
    area.gmt = a.get("gmt", "gmt");
    if (!a.get("us-atlas").empty()) {
        us = readSourceFile(a.get("us-atlas") + "/counties-10m.json");
        area.us = &us;
    }
    area.labels = loadLabels(a.get("labels"));
    area.places = loadPlaces(a.get("places"), lat, lonW);

    // Rounded to four decimals, so 38.97846 becomes 38.9785. buildArea gets these rounded values
    // too, which keeps the tiles' home and the list's default view the same point.
    MapList list{std::round(lat * 10000) / 10000, std::round(lonW * 10000) / 10000, kHomeRange, {}};
    // Area tiles of the base list are left out: they belong to another home, and dropping them
    // leaves more room for the new ones.
    for (const auto& m : base.list.maps)
        if (!isAreaTileName(m.name)) list.maps.push_back(m);
    writeArea(buildArea(list.lat, list.lonW, code, area, roomForArea(list)), out, list);
    // Stable: area maps stay after the others of their range, and win where both hold a view.
    sortLargeToSmall(list.maps);
    // Tested before the list is saved, so one that is too long never replaces a list already on
    // disk.
    if (list.maps.size() > static_cast<size_t>(kMaxListedMaps))
        throw std::runtime_error("the list would hold " + std::to_string(list.maps.size()) +
                                 " maps; the station reads " + std::to_string(kMaxListedMaps));
    writeFile(out / ("MAPLIST." + code), mapListText(list));
    std::printf("%s: %zu maps\n", (out / ("MAPLIST." + code)).string().c_str(), list.maps.size());
    return 0;
}

// Splits a --layer value and loads its lines: "3=world.json@land:exterior" gives colour 3, path
// world.json, object land and the exterior arcs. The object and the arc choice may both be left
// out.
Layer layerFrom(const std::string& spec) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) throw std::runtime_error("--layer needs COLOUR=SOURCE");
    Layer layer;
    try {
        layer.colour = std::stoi(spec.substr(0, eq));
    } catch (const std::exception&) {
        throw std::runtime_error("--layer colour must be 0..15");
    }
    if (layer.colour < 0 || layer.colour > 15)
        throw std::runtime_error("--layer colour must be 0..15");
    std::string path = spec.substr(eq + 1), object, which;
    // The colon is looked for only behind the "@", so a path holding a colon, such as one with a
    // drive letter, stays whole.
    if (auto at = path.find('@'); at != std::string::npos) {
        object = path.substr(at + 1);
        path = path.substr(0, at);
        if (auto c = object.find(':'); c != std::string::npos) {
            which = object.substr(c + 1);
            object = object.substr(0, c);
        }
    }
    const Topology t = readSourceFile(path);
    ArcPick pick;
    if (which == "interior")
        pick.set = ArcSet::Interior;
    else if (which == "exterior")
        pick.set = ArcSet::Exterior;
    else if (!which.empty())
        throw std::runtime_error("--layer picks interior or exterior arcs");
    // With no object named, the lines of every object in the source are gathered, each with the
    // same arc choice.
    if (object.empty()) {
        for (const auto& [name, shapes] : t.objects) {
            auto lines = pickLines(t, name, pick);
            layer.lines.insert(layer.lines.end(), lines.begin(), lines.end());
        }
    } else {
        layer.lines = pickLines(t, object, pick);
    }
    // Done once all objects are in, so lines from different objects can join as well. Fewer
    // separate lines need fewer attribute records out of the map's 1500.
    layer.lines = stitch(std::move(layer.lines));
    // The heavier weight makes county lines give up points before coasts and borders when the map
    // is too full.
    if (layer.colour == colour::kMinor) layer.weight = 2;
    return layer;
}

// Makes a single map from the command line. The name is checked before any source is read, and the
// file is written only after all layers and labels have loaded.
int runMap(const Args& a) {
    const fs::path out = a.get("out");
    if (out.empty()) throw std::runtime_error("map needs --out");
    if (!isDosName(out.filename().string()))
        throw std::runtime_error("map file names are DOS 8.3 names in upper case");
    // The file name doubles as the map's name, and its stem is the title if none is given.
    // viewRange stays 0, so the map is made for any view it is chosen for.
    MapSpec spec{out.filename().string(), number(a, "lat"), number(a, "lon"), number(a, "range"),
                 a.get("title", out.stem().string())};
    if (spec.range <= 0) throw std::runtime_error("--range must be positive");
    std::vector<Layer> layers;
    // equal_range yields equal keys in the order they were inserted, so the layers reach buildMap
    // as ordered on the command line.
    auto [lo, hi] = a.opts.equal_range("layer");
    for (auto it = lo; it != hi; ++it) layers.push_back(layerFrom(it->second));
    if (layers.empty()) throw std::runtime_error("map needs at least one --layer");
    const MapFile f = buildMap(spec, layers, loadLabels(a.get("labels")));
    writeFile(out, mapText(f));
    std::printf("%s: %d records, %zu labels, scale %g\n", out.string().c_str(), f.recordCount(),
                f.labels.size(), f.scale);
    return 0;
}

// Compares list and folder both ways: the first pass parses every file in --maps and marks its
// name as found, the second takes the names still unmarked and looks in --also. Problems are
// counted rather than thrown, so one run shows them all, and any of them makes the exit status 1.
int runCheck(const Args& a) {
    const fs::path listPath = a.get("list"), dir = a.get("maps");
    if (listPath.empty() || dir.empty()) throw std::runtime_error("check needs --list and --maps");
    int bad = 0;
    auto report = [&](const std::string& what) {
        std::cerr << what << "\n";
        ++bad;
    };
    const ParsedList list = parseMapList(readFile(listPath));
    for (const auto& p : list.problems) report(listPath.string() + ": " + p);
    // Name to whether its file has been seen. A name listed twice shares one entry, so a missing
    // file is reported once.
    std::map<std::string, bool> listed;
    for (const auto& m : list.list.maps) listed[m.name] = false;
    uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        total += e.file_size();
        if (!isDosName(name)) report(name + ": not an upper-case DOS 8.3 name");
        auto it = listed.find(name);
        if (it == listed.end())
            report(name + ": not in " + listPath.filename().string());
        else
            it->second = true;
        // Parsed even when the list does not name it, so an unlisted file's own problems show too.
        const ParsedMap pm = parseMap(readFile(e.path()));
        for (const auto& p : pm.problems) report(name + ": " + p);
    }
    // A user's list also names the shipped maps, which lie in another folder.
    const fs::path also = a.get("also");
    for (const auto& [name, found] : listed) {
        if (found) continue;
        // Only listed names are looked up here; other files in the --also folder are not reported,
        // and their sizes are not in the total.
        if (!also.empty() && fs::is_regular_file(also / name)) {
            const ParsedMap pm = parseMap(readFile(also / name));
            for (const auto& p : pm.problems) report(name + ": " + p);
            continue;
        }
        report(name + ": listed but not in " + dir.string());
    }
    std::printf("%zu maps listed, %ju bytes of maps, %d problems\n", list.list.maps.size(), total,
                bad);
    return bad == 0 ? 0 : 1;
}

// How far a map's shore may lie from GSHHG's, and GSHHG's from the map's, in pixels.
constexpr double kMapOffLimit = 0.5;
// Looser than the other limit because simplification keeps a subset of the shore's points: those
// kept should lie almost on the shore, while the dropped ones may lie about a pixel from the line
// drawn.
constexpr double kReferenceOffLimit = 1.1;

// For each listed area tile of the wanted view ranges, fetches GSHHG's lines for the tile's area
// and measures the map against them in both directions. A tile file that cannot be read, or a gmt
// failure, throws and ends the whole check.
int runShoreCheck(const Args& a) {
    const fs::path listPath = a.get("list"), dir = a.get("maps");
    if (listPath.empty() || dir.empty())
        throw std::runtime_error("shore-check needs --list and --maps");
    std::set<double> levels;
    std::stringstream ls(a.get("levels", "2,4,8"));
    for (std::string v; std::getline(ls, v, ',');) {
        char* end = nullptr;
        const double range = std::strtod(v.c_str(), &end);
        // Refuses empty items, as in "2,,4", trailing text, zero, negatives and NaN.
        if (v.empty() || *end || !(range > 0))
            throw std::runtime_error("--levels needs view ranges such as 2,4,8, not " + v);
        levels.insert(range);
    }
    const ParsedList list = parseMapList(readFile(listPath));
    int bad = 0, checked = 0;
    for (const auto& e : list.list.maps) {
        if (!isAreaTileName(e.name)) continue;
        const double view = areaTileViewRange(e.name);
        // An exact match on doubles, which works for ranges such as 2, 4 and 8 because they have
        // exact binary values.
        if (!levels.count(view)) continue;
        // The view range comes from the tile's name, as the list does not hold it. mapArea needs
        // it to give the area kept for those views.
        MapSpec spec{e.name, e.lat, e.lonW, e.range, "", view};
        const ParsedMap pm = parseMap(readFile(dir / e.name));
        const Rect r = mapArea(spec);
        const double lonE = -spec.lonW;
        // mapArea is relative to the centre, so the centre is added back, with 0.01 degrees more
        // on each side to fetch lines past the edges. For a centre at 76.48 west and xmin -0.2,
        // the west edge is -76.48 - 0.2 - 0.01 = -76.69.
        GmtQuery q = shoreQuery({lonE + r.xmin - 0.01, lonE + r.xmax + 0.01,
                                 spec.lat + r.ymin - 0.01, spec.lat + r.ymax + 0.01},
                                view);
        const auto shores = gmtLines(q, a.get("gmt", "gmt"));
        // The same region, resolution and smallest area, with only the feature changed.
        q.feature = GmtFeature::Rivers;
        auto reference = gmtLines(q, a.get("gmt", "gmt"));
        // Maps draw rivers in the same colour as shores, so a map's water points have to be
        // matched against both. The shores are also handed over on their own.
        reference.insert(reference.end(), shores.begin(), shores.end());
        const ShoreComparison c = compareShore(pm.map, spec, reference, shores);
        // The last condition wants points on both sides or on neither: a map without shore where
        // GSHHG has some is off, whatever the distances say.
        const bool ok = c.mapOff <= kMapOffLimit && c.referenceOff <= kReferenceOffLimit &&
                        (c.referencePoints > 0) == (c.mapPoints > 0);
        std::printf(
            "%-12s %g-mile views: %5zu map points within %.2f px of GSHHG, %6zu GSHHG "
            "points within %.2f px of the map%s\n",
            e.name.c_str(), view, c.mapPoints, c.mapOff, c.referencePoints, c.referenceOff,
            ok ? "" : "  <-- off");
        bad += !ok;
        ++checked;
    }
    // Comparing nothing counts as failure, so a --levels value that matches no tile cannot pass
    // for a good result.
    if (checked == 0) {
        std::cerr << "no area maps of those view ranges in " << listPath.string() << "\n";
        return 1;
    }
    std::printf("%d area maps compared with GSHHG, %d off\n", checked, bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

// Exit status 2 means the command line could not be understood, 1 that the command failed or found
// problems, and 0 success.
int main(int argc, char** argv) {
    Args a;
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string k = argv[i];
        // Every option takes a value, so a trailing option without one is refused here. The
        // argument after an option is taken as it stands, which lets negative numbers through, as
        // in "--lat -33".
        if (k.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::cerr << "mapgen: unexpected " << k << "\n" << kUsage;
            return 2;
        }
        a.opts.insert({k.substr(2), argv[++i]});
    }
    // The commands and their helpers report errors by throwing; this is the one place that turns
    // them into a message and an exit status.
    try {
        if (a.command == "set") return runSet(a);
        if (a.command == "map") return runMap(a);
        if (a.command == "check") return runCheck(a);
        if (a.command == "area") return runArea(a);
        if (a.command == "shore-check") return runShoreCheck(a);
        if (a.command == "gmt-ok") return gmtAvailable(a.get("gmt", "gmt")) ? 0 : 1;
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "mapgen: " << e.what() << "\n";
        return 1;
    }
}
