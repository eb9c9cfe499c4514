// Weather fields of today's forms, with and without a position: the first line of the bytes
// as the fields after the wind, and as a whole weather report of a listed weather station.
// The older columns always start with wind, speed and temperature, and the station's weather
// line keeps its place and its weather symbol.
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/sensor_checks.h"
#include "lists/table_ops.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/today_forms.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(today_weather) {
    std::string line = fuzz::oneLine(bytes);
    std::string wx = today::weatherColumns(left(line, 3), mid(line, 4, 3), colsFrom(line, 7));
    require(wx.size() >= 12 && wx[3] == '/' && wx.compare(7, 2, "/T") == 0,
            "wind, speed and temperature first");

    Station& s = fuzz::FuzzStation::get().fresh();
    processLine(s, "Q9WX>XQZ001:=4736.25N/12219.80W_220/004t050");
    findPosit(s, stationKey("Q9WX"));
    int i = s.op.positIndex;
    require(i > 0, "the weather station is listed");
    const std::string place = std::string(cols(s.tab.PositList[i], 26, 44));
    processLine(s, "Q9WX>XQZ001:" + line);
    processLine(s, "Q9WX>XQZ001:_01041230c" + line);
    fuzz::requireTablesInShape(s);
    findPosit(s, stationKey("Q9WX"));
    require(s.op.positIndex == i, "still one entry");
    // Its weather changes; its place only by a report that carries one.
    std::string_view now = cols(s.tab.PositList[i], 26, 44);
    if (now != place) {
        require(mid(s.tab.PositList[i], 30, 1) == "." && mid(s.tab.PositList[i], 40, 1) == ".",
                "a new place is a position");
    }
}
