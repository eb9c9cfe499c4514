#include "station/station.h"

namespace zolt {

Station::Station(platform::Platform& platform) : OnPlatform(platform) {
    for (auto& l : tab.LatestList) l.assign(kLatestLen, ' ');
    for (auto& l : tab.AllList) l.assign(kLatestLen, ' ');
    for (auto& l : tab.PositList) l.assign(kPositLen, ' ');
    tab.positNumbers.fill(readPositNumbers(tab.PositList[0]));
    for (auto& l : tab.HeaderList) l.assign(kPositLen, ' ');
    for (auto& l : tab.ViewRing) l.assign(kPositLen, ' ');
    for (auto& l : tab.TrackHistory) l.assign(kPositLen, ' ');
}

void Station::periodicJobIfDue() {
    if (periodicHook && elapsed(now(), tm.periodicJobTime, 5)) periodicHook(*this);
}

}  // namespace zolt
