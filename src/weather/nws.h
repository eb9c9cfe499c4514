#pragma once
// Observation files of the National Weather Service: the stations' positions
// ("NWSposns.dat") and their latest observations (default "NWSDATA.TXT").
#include <string>

namespace zolt {
struct Station;
// Adds every NWS station around the map cursor to the lists (the map range is first held
// between 32 and 256 miles). False when the file cannot be read (reported on row 1).
bool loadNwsSites(Station& s, const std::string& fileName);
// Fills the NWS stations of the lists with their observations. False when the file cannot be
// read (reported on row 1).
bool loadNwsData(Station& s, const std::string& fileName);
}  // namespace zolt
