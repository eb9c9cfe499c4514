#pragma once
// DX cluster mode: spots, announcements and weather from a DX cluster collected in the ALL
// log, each spotted station placed on the map by its callsign prefix (or a grid square in the
// spot), the cluster's users and their locations, and the cluster's mail listing.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// An information field heard in DX cluster mode, with its header (up to and including the
// ':'; empty for a line that came without one).
void handleDxLine(Station& s, const std::string& info, const std::string& header);
// The periodic job's step while the channel has been quiet for 6 s.
void dxIdleStep(Station& s);

// Alt-F: asks for the spot filter (HF, VHF or all), then shows the ALL screen.
void selectSpotFilter(Station& s);
// Alt-A: the whole world on the map with every spotted station.
void allDxCalls(Station& s);

// The position text of a call from the prefix table ("/3600   N/14000   E", whole degrees
// spread a little at random so that spots of one country do not hide each other), or empty
// when the table has no place for it.
std::string prefixPosition(Station& s, std::string_view call);

// Orders the DX mail list, greatest first.
void sortDxMail(Station& s);
// The D key in DX cluster mode, and its paging keys: false when the key does not page or the
// DX mail screen is not shown.
void showDxMail(Station& s);
bool dxMailPageKey(Station& s, std::string_view key);

}  // namespace zolt
