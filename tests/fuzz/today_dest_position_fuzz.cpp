// Positions packed into the destination address: the first six bytes as the destination,
// the rest of the first line as the information field after its mark. A position read is on
// the globe with a course and speed in range; what the station stores holds a position.
#include <cmath>
#include <cstdio>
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

ZOLT_FUZZ_TARGET(today_dest_position) {
    std::string line = fuzz::oneLine(bytes);
    std::string dest = line.substr(0, std::min<size_t>(line.size(), 6));
    std::string info = "`" + line.substr(dest.size());
    today::Fix fix;
    std::string status;
    if (today::readDestPosition(dest, info, fix, status) == today::Read::Ok) {
        require(std::fabs(fix.lat) <= 90 && std::fabs(fix.lon) < 180, "a place on the globe");
        int course = -1, speed = -1;
        require(std::sscanf(fix.extension.c_str(), "%3d/%3d", &course, &speed) == 2 &&
                    course >= 0 && course <= 360 && speed >= 0 && speed < 800,
                "course and speed in range");
        require(!status.empty(), "a status for every combination of message bits");
    }
    Station& s = fuzz::FuzzStation::get().fresh();
    const std::string own = s.tab.PositList[0];
    // ":" and "," end a destination; they cannot be part of one.
    for (char& c : dest)
        if (c == ':' || c == ',' || c == '>') c = 'X';
    // A destination of interest lets the older fixed report take a "!" in the field, with
    // whatever it holds: that is the older forms' own affair, not this reader's.
    for (const char* p : {"BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP", "WX", "SP", "ZO", "DG"})
        if (dest.rfind(p, 0) == 0) dest[0] = 'X';
    processLine(s, "Q2BBB>" + dest + ",WIDE1-1:" + info);
    fuzz::requireTablesInShape(s);
    require(s.tab.PositList[0] == own, "the own line untouched");
    for (int i = 1; i <= s.tab.positCount; ++i) fuzz::requireFixPosition(s.tab.PositList[i]);
}
