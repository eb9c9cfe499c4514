// Object reports from the air: each line of the bytes as the information field of a packet
// from a known reporter, and as a whole monitored line. Whatever arrives, the tables keep
// their shape: every line its width, every entry a key, counts within the bounds, the own
// lines untouched.
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/station_fixture.h"
#include "tnc/receive.h"

namespace zolt::fuzz {

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}

void checkTables(const Station& s, const std::string& own, const std::string& ownBeacon) {
    const auto& t = s.tab;
    require(t.positCount >= 0 && t.positCount <= kMaxStations);
    require(t.latestCount >= 0 && t.latestCount <= kMaxStations);
    require(t.trackCount >= 0 && t.trackCount < static_cast<int>(t.TrackHistory.size()));
    require(t.PositList[0] == own && t.LatestList[0] == ownBeacon);
    for (int i = 0; i <= t.positCount; ++i) {
        require(t.PositList[i].size() == static_cast<size_t>(kPositLen));
        require(!rtrim(left(t.PositList[i], 10)).empty());
    }
    for (int i = 0; i <= t.latestCount; ++i)
        require(t.LatestList[i].size() == static_cast<size_t>(kLatestLen));
}
}  // namespace

int fuzzObjectReport(const uint8_t* data, size_t size) {
    FuzzStation& f = fuzzStation();
    f.reset();
    Station& s = *f.st;
    const std::string own = s.tab.PositList[0], ownBeacon = s.tab.LatestList[0];
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = in.size();
        std::string line(in.substr(start, end - start));
        start = end + 1;
        processLine(s, "KD9XYZ>ZOLT,RELAY*:" + line);
        checkTables(s, own, ownBeacon);
        processLine(s, line);
        checkTables(s, own, ownBeacon);
    }
    return 0;
}

}  // namespace zolt::fuzz
