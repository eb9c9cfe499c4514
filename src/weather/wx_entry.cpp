/*
 * Asks for the own weather one value at a time and builds fixed-width fields from the answers.
 * They go into slot 0 of PositList from column 44, and the free-text conditions into slot 0 of
 * LatestList. Both lines are then made due at once.
 */
#include "weather/wx_entry.h"

#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/transmit.h"

namespace zolt {

namespace {
// The answer with leading zeros, its last `width` characters.
std::string lastOf(const std::string& answer, int width) {
    // "5" at width 3 becomes "005", "1234" becomes "234", and an empty answer "000".
    return std::string(right(std::string(static_cast<size_t>(width), '0') + answer, width));
}

// A typed -5 gives "0-5": the zero before the minus becomes a space.
std::string withSign(std::string field) {
    // "-12" already fills its three places, so its minus stands one column earlier and nothing
    // changes.
    if (mid(field, 4, 1) == "-") field[2] = ' ';
    return field;
}
}  // namespace

void enterWeather(Station& s) {
    std::string direction = "_" + lastOf(trim(askLine(s, "Enter Wind direction")), 3);
    std::string speed = "/" + lastOf(trim(askLine(s, "Enter Wind speed")), 3);
    std::string temp = withSign("/T" + lastOf(trim(askLine(s, "Enter Temperature")), 3));
    std::string dew = trim(askLine(s, "Enter DewPoint"));
    if (!dew.empty()) dew = withSign("/D" + lastOf(dew, 3));
    std::string rain = trim(askLine(s, "Enter Rainfall (10ths) in the last hour"));
    if (!rain.empty()) rain = "/R" + lastOf(rain, 2);
    std::string pressure =
        trim(askLine(s, "Barometric Pressure in tenths of Millibars (last 3 digits)"));
    if (!pressure.empty()) pressure = "/B" + lastOf(pressure, 3);

    refreshOwnStamp(s);
    s.tab.PositList.edit(0, [&](std::string& own) {
        // Always 13 characters, columns 44 to 56, so the optional fields start at 57. Those left
        // blank take no room and the later ones move up.
        putCols(own, 44, direction + speed + temp);
        putCols(own, 57, dew + pressure + rain + "/WX rept" + spaces(26));
    });

    std::string conditions = askLine(s, "Enter any other WX conditions");
    const std::string& beacon = s.tab.LatestList.line(0);
    // An empty answer still replaces the line, clearing the old beacon text.
    s.tab.LatestList.set(0, padTo(std::string(left(beacon, 10)) + padTo(s.op.rxStamp, 7) + "@" +
                                      s.op.dayHourMin + "/" + conditions,
                                  kLatestLen));
    s.sw.posInterval = 15;
    s.sw.beaconInterval = 15;
    s.tm.nextPosTime = s.now();
    s.tm.nextBeaconTime = s.now();
    s.gfx().printAt(23, 1, spaces(79));
}

}  // namespace zolt
