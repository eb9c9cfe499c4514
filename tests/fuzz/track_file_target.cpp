// A track history file of any bytes, replayed on the map the way FILE Replay does it, once for
// every station and once following one callsign. The replay ends, changes nothing in the
// tables, and leaves the view within its bounds.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/station_fixture.h"
#include "replay/track_replay.h"

namespace zolt::fuzz {

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

int fuzzTrackFile(const uint8_t* data, size_t size) {
    FuzzStation& f = fuzzStation();
    f.reset();
    Station& s = *f.st;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    require(s.io.files().replaceText("HSTS\\TKFUZZ.HST", bytes) == 0);
    std::vector<std::string> lines;
    require(s.io.files().readLines("HSTS\\TKFUZZ.HST", lines) == 0);
    const auto before = s.tab.PositList;
    // The first line's first characters name the station to follow in the second run.
    std::string call = lines.empty() ? "" : lines[0].substr(0, 6);
    for (const std::string& filter : {std::string(), call}) {
        for (char c : filter)
            if (static_cast<unsigned char>(c) >= 32) s.io.keys().push(std::string(1, c));
        s.io.keys().push("\r");
        replayTracks(s, lines);
        require(!s.replay.running);
        require(s.tab.PositList == before && s.tab.positCount == 0);
        require(s.op.viewRange >= 0.125f && s.op.viewRange <= 8192);
        s.io.keys().clear();
    }
    return 0;
}

}  // namespace zolt::fuzz
