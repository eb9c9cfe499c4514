// Messages, objects, items and carried packets of today's forms: the first line of the bytes
// after each form's mark, read alone and heard from a station. What the readers take apart
// keeps its fields' sizes; a carried packet never carries another; the tables keep their
// shape and the own lines stay as they were.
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

ZOLT_FUZZ_TARGET(today_traffic) {
    std::string line = fuzz::oneLine(bytes);
    today::Message m;
    if (today::readMessage(":" + line, m) == today::Read::Ok) {
        require(!m.addressee.empty() && m.addressee.size() <= 9, "an addressee of 1-9");
        require(m.id.size() <= 5 && m.ackOf.size() <= 5, "identifiers of at most 5");
        require(m.text.size() <= 67, "a text of at most 67");
    }
    today::Object o;
    if (today::readObject(";" + line, "201200", o) == today::Read::Ok ||
        today::readItem(")" + line, o) == today::Read::Ok)
        require(o.name.size() == 9 && o.stamp.size() == 7, "a name of 9 and a stamp of 7");
    std::string inner;
    if (today::readThirdParty("}" + line, inner) == today::Read::Ok) {
        size_t colon = inner.find(':');
        require(colon != std::string::npos && inner.find('>') < colon, "a header");
        require(inner[colon + 1] != '}', "one level only");
    }

    Station& s = fuzz::FuzzStation::get().fresh();
    const std::string own = s.tab.PositList[0], ownBeacon = s.tab.LatestList[0];
    for (const char* mark : {":", ";", ")", "}", ">"})
        processLine(s, "Q3CCC>XQZ001,WIDE1-1:" + (mark + line));
    fuzz::requireTablesInShape(s);
    require(s.tab.PositList[0] == own && s.tab.LatestList[0] == ownBeacon, "own lines untouched");
    for (int i = 0; i <= s.tab.positCount; ++i)
        require(!rtrim(left(s.tab.PositList[i], 10)).empty(), "every position has a key");
}
