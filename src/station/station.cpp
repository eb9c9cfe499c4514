/*
 * Builds a station whose table lines are all spaces at full width, and runs the installed periodic
 * hook when it is due.
 */
#include "station/station.h"

#include "forms/text.h"

namespace zolt {

Station::Station(platform::Platform& platform) : OnPlatform(platform) {
    tab.LatestList.fill(spaces(kLatestLen));
    for (auto& l : tab.AllList) l.assign(kLatestLen, ' ');
    tab.PositList.fill(spaces(kPositLen));
    tab.positNumberSlots.fill(readPositNumbers(tab.PositList.line(0)));
    for (auto& l : tab.HeaderList) l.assign(kPositLen, ' ');
    for (auto& l : tab.ViewRing) l.assign(kPositLen, ' ');
    for (auto& l : tab.TrackHistory) l.assign(kPositLen, ' ');
}

void Station::periodicJobIfDue() {
    if (periodicHook && elapsed(now(), tm.periodicJobTime, 5)) periodicHook(*this);
}

}  // namespace zolt
