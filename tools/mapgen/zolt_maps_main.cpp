// zolt-maps: the detailed maps of a station's own area, made from the shoreline data of
// Debian's Generic Mapping Tools and written into the station folder with a map list.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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
#include "platform/station_folder.h"
#include "platform/version.h"

namespace fs = std::filesystem;
using namespace mapgen;

namespace {

// Printed to stdout by main for --help only; an error shows its one-line reason on stderr without
// this text.
const char* const kUsage =
    "Usage: zolt-maps [--home LAT,LON] [--data DIR] [--area XYZ] [--labels FILE]\n"
    "                 [--places FILE] [--gmt PROGRAM]\n"
    "\n"
    "Makes the detailed maps of the area around the station's home (2 to 256-mile views)\n"
    "from the shoreline data of the Generic Mapping Tools, and writes them with a map list\n"
    "into the station folder. The list keeps the world, continent and state maps.\n"
    "\n"
    "  --home LAT,LON  the home point in degrees, longitude negative west (47.6,-122.3);\n"
    "                  default: the own position in the station's configuration\n"
    "  --data DIR      station folder (default $ZOLT_HOME, else ~/.local/share/zolt)\n"
    "  --area XYZ      write MAPLIST.XYZ and maps XYZ*.MAP (one to three letters or\n"
    "                  digits); default: the map list the station loads, MAPLIST.ZLT\n"
    "  --labels FILE   the table of place names (default: the one installed)\n"
    "  --places FILE   a cities.json gazetteer for the names of smaller places\n"
    "  --gmt PROGRAM   the gmt program (default gmt)\n"
    "  --help          show this help\n"
    "  --version       show the version\n"
    "\n"
    "Needs the Debian packages gmt and gmt-gshhg-full. See zolt-maps(1).\n";

const char* const kMissingGmt =
    "zolt-maps: the shoreline data of the Generic Mapping Tools is not installed; install it\n"
    "with: sudo apt-get install gmt gmt-gshhg-full\n";

// An empty string means the option was not given; run then falls back to the configuration, the
// default folder or the installed table. Only gmt starts with a value.
struct Options {
    std::string home, data, area, labels, places, gmt = "gmt";
    bool help = false, version = false;
};

// Splits the command line and refuses words it does not know; the values themselves are checked in
// run. The whole line is read before main acts on --help or --version, so an unknown argument
// beside them still ends in an error.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as it stands and moves i past it, so a home such as -33.9,151.2
        // is accepted as a value although it starts with a minus sign.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            into = argv[++i];
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--home")
            value(o.home);
        else if (a == "--data")
            value(o.data);
        else if (a == "--area")
            value(o.area);
        else if (a == "--labels")
            value(o.labels);
        else if (a == "--places")
            value(o.places);
        else if (a == "--gmt")
            value(o.gmt);
        else
            throw std::runtime_error("unknown argument \"" + a + "\"");
    }
    return o;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char outside ASCII may have, hence
    // the step through unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The installed place-name table: share/zolt-maps beside the program's bin/, in a build tree
// the copy beside the program.
fs::path installedLabels() {
    const fs::path bin = zolt::platform::programFolder();
    // With an error code is_regular_file does not throw, so a place that cannot be looked into
    // counts as having no table. The empty path returned at the end tells run to make maps without
    // names.
    std::error_code ec;
    for (const fs::path& p :
         {bin.parent_path() / "share" / "zolt-maps" / "labels.csv", bin / "zolt-maps-labels.csv"})
        if (fs::is_regular_file(p, ec)) return p;
    return {};
}

// Settles folder, home and area code, makes sure of gmt, gathers the base list and the names,
// builds the tiles, and only then writes maps and list. A missing gmt returns 1; other failures
// leave as exceptions, which main turns into 2.
int run(const Options& o) {
    const fs::path folder =
        zolt::platform::chooseDataFolder(o.data, "ZOLT_HOME", ".local/share/zolt");
    const fs::path shipped = zolt::platform::shippedDataFolder();
    std::string why;
    // This comes first because the configuration and the base list are looked for in this folder
    // below.
    if (!zolt::platform::prepareDataFolder(folder, shipped, why)) throw std::runtime_error(why);

    ConfiguredHome configured;
    std::error_code ec;
    const fs::path config = folder / "CFIG59d.ZLT";
    // A folder without a configuration is no error here: configured keeps its defaults, and --home
    // and the ZLT code can stand in for it.
    if (fs::is_regular_file(config, ec)) configured = homeFromConfig(readFile(config));
    double lat = 0, lonE = 0;
    // --home wins over the configured position, so maps for another place need no change to the
    // station's setup.
    if (!o.home.empty()) {
        std::tie(lat, lonE) = parseHome(o.home);
    } else if (configured.found) {
        lat = configured.lat;
        lonE = configured.lonE;
    } else {
        throw std::runtime_error(
            "no home position: give --home LAT,LON, or set the own position "
            "in the station (I M) and save the setup");
    }

    // The list the station loads, unless told another.
    std::string code = upper(o.area);
    if (code.empty()) {
        // The code is the extension of the configured list: "maplist.abc" gives ABC. Without a
        // dot, or with an extension isAreaCode refuses, it is ZLT.
        const std::string list = upper(configured.mapList);
        const auto dot = list.rfind('.');
        code = dot != std::string::npos && isAreaCode(list.substr(dot + 1)) ? list.substr(dot + 1)
                                                                            : "ZLT";
    }
    if (!isAreaCode(code))
        throw std::runtime_error("--area needs one to three letters or digits, not " + code);
    // Tested after both ways of finding the code, so a configured list that carries the shipped
    // area's code is refused just like --area.
    if (code == kHomeCode)
        throw std::runtime_error(code +
                                 " is the shipped demonstration area's code: choose another");

    // Asked before any tile is built or written, so a station without the shoreline data keeps its
    // present maps and list.
    if (!gmtAvailable(o.gmt)) {
        std::fputs(kMissingGmt, stderr);
        return 1;
    }

    // The base: the station's own list when it reads well, else the shipped one.
    ParsedList base;
    // The station's own list is tried first and the shipped one only if that is absent, has
    // problems or names no maps. After the loop base holds the last list read, so the same test is
    // made again below.
    for (const fs::path& p : {folder / "MAPLIST.ZLT", shipped / "MAPLIST.ZLT"}) {
        if (p.empty() || !fs::is_regular_file(p, ec)) continue;
        base = parseMapList(readFile(p));
        if (base.problems.empty() && !base.list.maps.empty()) break;
    }
    if (!base.problems.empty() || base.list.maps.empty())
        throw std::runtime_error("no readable MAPLIST.ZLT in " + folder.string());

    AreaSources src;
    src.gmt = o.gmt;
    const fs::path labelsPath = o.labels.empty() ? installedLabels() : fs::path(o.labels);
    if (!labelsPath.empty()) {
        LabelTable t = parseLabels(readFile(labelsPath));
        // Problems in the table are only reported; the labels that did parse are still used.
        for (const auto& p : t.problems) std::cerr << labelsPath.string() << ": " << p << "\n";
        src.labels = t.labels;
    } else {
        std::fputs("zolt-maps: no place-name table found; the maps carry no names\n", stderr);
    }
    // Longitude turns from east positive to west positive here. Zero is kept apart because
    // negating it would give -0, which can print with a minus sign.
    const double lonW = lonE == 0 ? 0 : -lonE;
    if (!o.places.empty()) src.places = readPlaces(readFile(o.places), areaBox(lat, lonW, 32));
    // The flush brings each step out at once, even when the output goes to a pipe or file and
    // would otherwise be held back.
    src.progress = [](const std::string& what) {
        std::printf("%s\n", what.c_str());
        std::fflush(stdout);
    };

    std::printf("maps of the area around %.4f,%.4f for %s\n", lat, lonE, folder.c_str());
    std::fflush(stdout);
    // The home is rounded to four decimals, so 47.60621 becomes 47.6062. buildArea gets these
    // rounded values too, so the tiles are built around the same point that the list states.
    MapList list{std::round(lat * 10000) / 10000, std::round(lonW * 10000) / 10000, kHomeRange, {}};
    // Entries with area tile names are not carried over, so a list made by an earlier run does not
    // pass its old tiles on to the new one.
    for (const auto& m : base.list.maps)
        if (!isAreaTileName(m.name)) list.maps.push_back(m);
    // Counted after the area tiles were dropped, so only the maps that stay use up places in the
    // list.
    const int room = kMaxListedMaps - static_cast<int>(list.maps.size()) - 6;
    const std::vector<BuiltLevel> levels = buildArea(list.lat, list.lonW, code, src, room);

    fs::create_directories(folder / "MAPS");
    size_t written = 0;
    for (const auto& level : levels) {
        for (const auto& m : level.maps) {
            writeFile(folder / "MAPS" / m.spec.name, mapText(m.file));
            // Each tile joins the list right after its file is written, with the same position,
            // range and title as its specification.
            list.maps.push_back({m.spec.name, m.spec.lat, m.spec.lonW, m.spec.range, m.spec.title});
            ++written;
        }
        std::printf("%3g-mile views: %2zu maps, views within %.1f miles of home\n",
                    level.level.viewRange, level.maps.size(), level.coverage);
    }
    // Sorted only now, when the kept maps and the new tiles are together in one list.
    sortLargeToSmall(list.maps);
    // The shipped maps the list names, where the folder lacks them.
    for (const auto& m : list.maps) {
        // A map already in the folder is never overwritten here. Without a shipped folder the
        // source path would be relative to the working directory, which is why an empty one is
        // ruled out. A failed copy goes into ec and does not stop the run.
        const fs::path have = folder / "MAPS" / m.name, from = shipped / "MAPS" / m.name;
        if (!fs::exists(have, ec) && !shipped.empty() && fs::is_regular_file(from, ec))
            fs::copy_file(from, have, ec);
    }
    const fs::path listPath = folder / ("MAPLIST." + code);
    // The list it replaces stays at hand: FILE, ChgMpLst, OLD loads it.
    if (fs::is_regular_file(listPath, ec))
        fs::copy_file(listPath, folder / "MAPLIST.OLD", fs::copy_options::overwrite_existing, ec);
    // Written after the tiles, so a run that stops while making them leaves the former list in
    // place.
    writeFile(listPath, mapListText(list));
    std::printf("%zu maps written to %s, listed with the world, continent and state maps in %s\n",
                written, (folder / "MAPS").c_str(), listPath.c_str());
    if (code == "ZLT")
        std::printf("the station shows them from its next start\n");
    else
        std::printf("in the station: F (FILE), C (ChgMpLst), %s; save the setup to keep it\n",
                    code.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 0 for success, help and version, 1 from run when gmt is missing, 2 for any
    // standard exception.
    try {
        const Options o = parse(argc, argv);
        if (o.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (o.version) {
            std::fputs(zolt::platform::versionText("zolt-maps").c_str(), stdout);
            return 0;
        }
        return run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zolt-maps: %s\n", e.what());
        return 2;
    }
}
