// A track history file of any bytes, replayed on the map the way FILE Replay does it, once for
// every station and once following one callsign. The replay ends, changes nothing in the
// tables, and leaves the view within its bounds.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "replay/track_replay.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(track_file) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("HSTS/TKFUZZ.HST", bytes);
    std::vector<std::string> lines;
    require(s.io.files().readLines("HSTS\\TKFUZZ.HST", lines) == 0, "the file reads");
    const auto before = s.tab.PositList;
    const int count = s.tab.positCount;
    // The first line's first characters name the station to follow in the second run.
    std::string call = lines.empty() ? "" : lines[0].substr(0, 6);
    for (const std::string& filter : {std::string(), call}) {
        for (char c : filter)
            if (static_cast<unsigned char>(c) >= 32) s.io.keys().push(std::string(1, c));
        s.io.keys().push("\r");
        replayTracks(s, lines);
        require(!s.replay.running, "the replay ends");
        require(s.tab.PositList == before && s.tab.positCount == count,
                "the replay leaves the tables as they were");
        require(s.op.viewRange >= 0.125f && s.op.viewRange <= 8192, "a view within bounds");
        s.io.keys().clear();
        fuzz::requireTablesInShape(s);
    }
}
