#pragma once
// DX cluster mode: the callsign-prefix table, the cluster user waiting for its location, and
// the count of the DX mail list (whose lines live in HeaderList while the mode is on).
#include <array>
#include <string>

namespace zolt {

constexpr int kMaxPrefixes = 450;  // records of dxcalls.dat
constexpr int kMaxDxMail = 78;     // HeaderList lines 1..78 in DX cluster mode

struct PrefixRecord {
    std::string prefix;      // 3 characters, padded with spaces
    float lat = 0, lon = 0;  // whole degrees, north and WEST positive
};

struct DxState {
    std::array<PrefixRecord, kMaxPrefixes> prefixes;
    int prefixCount = 0;
    bool prefixesRead = false;  // read once per run, on the first spot that needs it
    // The call of the last "User" line, "xxxx" when none waits for its "Location" line.
    std::string userCall = "xxxx";
    int dxMailCount = 0;
    bool mailUnsorted = false;  // a mail line arrived since the list was last ordered
};

}  // namespace zolt
