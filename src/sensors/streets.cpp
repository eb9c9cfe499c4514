/*
 * Turns entries of PositList into lines of text and writes the same text under two names, the
 * second only after the first write has succeeded.
 */
#include "sensors/streets.h"

#include <algorithm>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/projection.h"
#include "station/error_trap.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr int kLastEntry = 49;

// trapError gets no name, so op.fileName holds the failing one during the call and its former
// value afterwards.
void fileError(Station& s, const char* name, int status) {
    std::string was = s.op.fileName;
    s.op.fileName = name;
    trapError(s, status);
    s.op.fileName = was;
}
}  // namespace

void writeStreetsFile(Station& s) {
    s.gfx().printAt(1, 18, " *** outputing STREETS.GPS *** ");
    std::string text;
    // positCount serves as the last index: 12 gives the 13 entries 0 to 12, and 49 is the highest.
    int last = std::min(s.tab.positCount, kLastEntry);
    for (int i = 0; i <= last; ++i) {
        const std::string& line = s.tab.PositList.line(i);
        PositFields f = decodePosit(line);
        auto lat = static_cast<float>(f.lat);
        auto lon = static_cast<float>(-f.lon);  // east positive for the street map
        if (lat == 0 || lon == 0) continue;
        text += inZone(numText(lat)) + inZone(numText(lon)) + " Type" +
                std::string(mid(line, 44, 1)) + " " + std::string(left(line, 8)) + "\r\n";
    }
    if (int st = s.io.files().replaceText("temp.pos", text)) {
        fileError(s, "temp.pos", st);
        return;
    }
    if (int st = s.io.files().replaceText("STREETS.GPS", text)) fileError(s, "STREETS.GPS", st);
}

}  // namespace zolt
