// A map list as an operator may have edited it (FILE ChgMpLst): read, the view recentred on
// its default, the map for that view chosen among the shipped maps and drawn. The catalogue
// stays within its 150 entries and the view within the ranges the map can draw; a list that
// leaves no map ends the program with its message.
#include <string_view>

#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "platform/program_exit.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(map_list) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("MAPLIST.FUZ", bytes);
    s.cfg.mapListName = "MAPLIST.FUZ";
    s.op.currentScreen = "MAP";
    try {
        loadMapList(s, true);
        plotAllStations(s);
    } catch (const platform::ProgramExit&) {
        return;
    }
    const auto& m = s.map;
    require(m.mapCount >= 0 && m.mapCount <= 150, "mapCount within 0..150");
    for (int i = 1; i <= m.mapCount; ++i)
        require(m.catalog[i].mapName.size() == 12, "map names of 12 characters");
    require(m.currentMap >= 1 && m.currentMap <= 150, "currentMap a catalogue entry");
    require(m.currentSlot >= 0 && m.currentSlot < kMapSlots, "currentSlot a cache slot");
    require(s.op.viewRange >= 0.125f && s.op.viewRange <= 8192, "the view range clamped");
}
