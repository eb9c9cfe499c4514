// Object reports from the air: each line of the bytes as the information field of a packet
// from a known reporter, and as a whole monitored line. Whatever arrives, the tables keep
// their shape, every stored entry has a key, and the own lines stay as they were.
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "tnc/receive.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
void requireKept(const Station& s, const std::string& own, const std::string& ownBeacon) {
    fuzz::requireTablesInShape(s);
    const auto& t = s.tab;
    require(fuzz::sameText(t.PositList[0], own) && fuzz::sameText(t.LatestList[0], ownBeacon),
            "the own lines untouched");
    bool keyed = true;
    for (int i = 0; i <= t.positCount; ++i)
        keyed = keyed && left(t.PositList[i], 10).find_first_not_of(' ') != std::string_view::npos;
    require(keyed, "every position has a key");
}
}  // namespace

ZOLT_FUZZ_TARGET(object_report) {
    Station& s = fuzz::FuzzStation::get().fresh();
    const std::string own = s.tab.PositList[0], ownBeacon = s.tab.LatestList[0];
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line(bytes.substr(start, end - start));
        start = end + 1;
        processLine(s, "KD9XYZ>ZOLT,RELAY*:" + line);
        requireKept(s, own, ownBeacon);
        processLine(s, line);
        requireKept(s, own, ownBeacon);
    }
}
