// A backup file as another station, an older version or an editor left it: loaded into a
// fresh station (FILE Load), appended once more (FILE Append), then shown on the lists and
// the map as after a load. The tables keep their shape and capacities, and what the station
// then saves it loads back the same.
#include <string>
#include <string_view>
#include <vector>

#include "files/backup.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "lists/list_screens.h"
#include "map/plot.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
// The lines of a file the station wrote, each ended by CR LF.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t count = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    lines.reserve(count);
    for (size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    return lines;
}
}  // namespace

ZOLT_FUZZ_TARGET(backup_file) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("BAKS/FUZZ.BK", bytes);
    std::vector<std::string> lines;
    require(s.io.files().readLines("BAKS\\FUZZ.BK", lines) == 0, "the file reads");
    readBackup(s, lines, false);
    fuzz::requireTablesInShape(s);
    readBackup(s, lines, true);
    fuzz::requireTablesInShape(s);
    require(s.traffic.mailIndex >= 0 && s.traffic.mailIndex <= 23, "mailIndex within the ring");

    showLatest(s);
    showPosits(s);
    showHeard(s);
    s.op.currentScreen = "MAP";
    redrawMap(s);
    plotAllStations(s);

    // A save with no hour slots reloads with one slot of zeros; from then on the lists
    // go through save and load unchanged.
    std::string saved = writeBackup(s);
    Station& again = fs.fresh();
    readBackup(again, crlfLines(saved), false);
    saved = writeBackup(again);
    readBackup(again, crlfLines(saved), false);
    require(writeBackup(again) == saved, "a saved backup loads back the same");
}
