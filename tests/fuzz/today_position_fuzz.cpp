// Plain, compressed and time-stamped positions of today's forms: the first line of the bytes
// as the position after the report's mark, read alone and heard from a station whose
// destination is of no interest. A position read is within the globe and its older text
// reads back to the same place; every line stored for the station holds a position.
#include <cmath>
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/sensor_checks.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/today_forms.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(today_position) {
    std::string line = fuzz::oneLine(bytes);
    today::Fix fix;
    if (today::readPosition(line, fix) == today::Read::Ok) {
        require(std::fabs(fix.lat) <= 90 && std::fabs(fix.lon) <= 180, "a place on the globe");
        require(fix.table == '/' || fix.table == '\\', "an older symbol table");
        std::string text = today::positionText(fix);
        today::Fix again;
        require(today::readPlainPosition(text, again) == today::Read::Ok,
                "the older text reads back");
        require(std::fabs(again.lat - fix.lat) < 0.0002 && std::fabs(again.lon - fix.lon) < 0.0002,
                "to the same place");
    }
    std::string stamp;
    if (today::readTimeStamp(line.substr(0, std::min<size_t>(line.size(), 7)), "201200", stamp) ==
        today::Read::Ok)
        require(stamp.size() == 7 && (stamp[6] == 'z' || stamp[6] == '/'), "a DDHHMM stamp");

    Station& s = fuzz::FuzzStation::get().fresh();
    const std::string own = s.tab.PositList[0];
    for (const char* mark : {"!", "=", "@", "/"}) processLine(s, "Q1AAA>XQZ001:" + (mark + line));
    fuzz::requireTablesInShape(s);
    require(s.tab.PositList[0] == own, "the own line untouched");
    for (int i = 1; i <= s.tab.positCount; ++i) fuzz::requireFixPosition(s.tab.PositList[i]);
}
