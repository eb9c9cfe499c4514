// The configuration file as an operator may have edited it: read at start-up, then the map
// list it names and the view it gives are opened and one periodic job runs, as start-up
// does. The settings stay usable (a callsign of 9 characters, finite numbers, a view the map
// can draw), and what the station would save it reads back the same.
#include <cmath>
#include <string>
#include <string_view>

#include "app/main_loop.h"
#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "map/maplist.h"
#include "platform/program_exit.h"
#include "setup/config.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}
}  // namespace

ZOLT_FUZZ_TARGET(config_file) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("CFIG59d.FUZ", bytes);
    s.op.cfgName = "\\CFIG59d.FUZ";
    loadConfig(s);
    if (s.op.errNum != 0) return;  // start-up asks the new-user questions instead
    const auto& c = s.cfg;
    require(c.myCall.size() == 9, "myCall of 9 characters");
    require(s.tab.PositList[0].size() == kPositLen && s.tab.LatestList[0].size() == kLatestLen,
            "own lines at their widths");
    for (float v :
         {s.op.centerLat, s.op.centerLon, s.op.viewRange, c.maxBeaconPeriod, c.rainGauge, c.dfOn,
          c.refreshPeriod, c.xmitPeriod, c.timeZone, c.cwSpeed, c.dxSpotFilter, c.windAlarm})
        require(std::isfinite(v), "numeric settings are finite");
    require(s.op.viewRange > 0 && c.xmitPeriod >= 10, "a usable view and transmit period");

    std::string saved = joined(configLines(s));
    static Station again(s.io);  // reset in place for each input, as the station is
    again.resetTo(s);
    fs.writeFile("CFIG59d.FUZ", saved);
    loadConfig(again);
    require(again.op.errNum == 0 && joined(configLines(again)) == saved,
            "a saved configuration reads back the same");

    try {
        loadMapList(s);
        fs.clock().advance(6);
        periodicJob(s);
    } catch (const platform::ProgramExit&) {
        // "Can't run without MAPLIST..." ends the program, as it should.
    }
    fuzz::requireTablesInShape(s);
}
