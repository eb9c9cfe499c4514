// mapgen: makes the station's map files and map list from TopoJSON or GeoJSON data.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mapgen/labels.h"
#include "mapgen/map_file.h"
#include "mapgen/map_list.h"
#include "mapgen/map_set.h"
#include "mapgen/topology.h"

namespace fs = std::filesystem;
using namespace mapgen;

namespace {

const char* const kUsage =
    "usage:\n"
    "  mapgen set --world-atlas DIR --us-atlas DIR --labels FILE --out DIR\n"
    "      the shipped set: DIR/MAPLIST.ZLT and DIR/MAPS/*.MAP\n"
    "  mapgen map --out FILE --lat DEG --lon DEG_WEST --range MILES [--title TEXT]\n"
    "             [--labels FILE] --layer COLOUR=SOURCE[@OBJECT[:interior|:exterior]] ...\n"
    "      one map from TopoJSON or GeoJSON sources\n"
    "  mapgen check --list FILE --maps DIR\n"
    "      reads every map as the station does and checks it against the list\n";

struct Args {
    std::string command;
    std::multimap<std::string, std::string> opts;
    std::string get(const std::string& k, const std::string& def = "") const {
        auto it = opts.find(k);
        return it == opts.end() ? def : it->second;
    }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + p.string());
    }
    fs::rename(tmp, p);
}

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

std::vector<Label> loadLabels(const std::string& path) {
    if (path.empty()) return {};
    LabelTable t = parseLabels(readFile(path));
    for (const auto& p : t.problems) std::cerr << path << ": " << p << "\n";
    if (!t.problems.empty()) throw std::runtime_error("fix the label table first");
    return t.labels;
}

int runSet(const Args& a) {
    const std::string out = a.get("out");
    if (out.empty() || a.get("world-atlas").empty() || a.get("us-atlas").empty())
        throw std::runtime_error("set needs --world-atlas, --us-atlas and --out");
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
    sortLargeToSmall(list.maps);
    writeFile(fs::path(out) / "MAPLIST.ZLT", mapListText(list));
    return 0;
}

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
    if (object.empty()) {
        for (const auto& [name, shapes] : t.objects) {
            auto lines = pickLines(t, name, pick);
            layer.lines.insert(layer.lines.end(), lines.begin(), lines.end());
        }
    } else {
        layer.lines = pickLines(t, object, pick);
    }
    layer.lines = stitch(std::move(layer.lines));
    if (layer.colour == colour::kMinor) layer.weight = 2;
    return layer;
}

int runMap(const Args& a) {
    const fs::path out = a.get("out");
    if (out.empty()) throw std::runtime_error("map needs --out");
    if (!isDosName(out.filename().string()))
        throw std::runtime_error("map file names are DOS 8.3 names in upper case");
    MapSpec spec{out.filename().string(), number(a, "lat"), number(a, "lon"), number(a, "range"),
                 a.get("title", out.stem().string())};
    if (spec.range <= 0) throw std::runtime_error("--range must be positive");
    std::vector<Layer> layers;
    auto [lo, hi] = a.opts.equal_range("layer");
    for (auto it = lo; it != hi; ++it) layers.push_back(layerFrom(it->second));
    if (layers.empty()) throw std::runtime_error("map needs at least one --layer");
    const MapFile f = buildMap(spec, layers, loadLabels(a.get("labels")));
    writeFile(out, mapText(f));
    std::printf("%s: %d records, %zu labels, scale %g\n", out.string().c_str(), f.recordCount(),
                f.labels.size(), f.scale);
    return 0;
}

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
        const ParsedMap pm = parseMap(readFile(e.path()));
        for (const auto& p : pm.problems) report(name + ": " + p);
    }
    for (const auto& [name, found] : listed)
        if (!found) report(name + ": listed but not in " + dir.string());
    std::printf("%zu maps listed, %ju bytes of maps, %d problems\n", list.list.maps.size(), total,
                bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string k = argv[i];
        if (k.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::cerr << "mapgen: unexpected " << k << "\n" << kUsage;
            return 2;
        }
        a.opts.insert({k.substr(2), argv[++i]});
    }
    try {
        if (a.command == "set") return runSet(a);
        if (a.command == "map") return runMap(a);
        if (a.command == "check") return runCheck(a);
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "mapgen: " << e.what() << "\n";
        return 1;
    }
}
