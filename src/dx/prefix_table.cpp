// Positions of DX stations from their callsign prefix: the table of dxcalls.dat.
#include <algorithm>
#include <cmath>

#include "dx/dx_cluster.h"
#include "forms/fields.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/projection.h"
#include "station/error_trap.h"
#include "station/station.h"

namespace zolt {

namespace {

constexpr const char* kPrefixFile = "dxcalls.dat";

// A record at 0, 0 marks a range of prefixes that belongs to no place (unallocated series,
// or one that several far-apart places share): a call that falls into it gets no position
// rather than the one of the record before it.
bool noPlace(const PrefixRecord& r) {
    return r.lat == 0 && r.lon == 0;
}

void readPrefixes(Station& s) {
    auto& dx = s.dx;
    dx.prefixesRead = true;
    dx.prefixCount = 0;
    std::string text;
    s.op.fileName = kPrefixFile;
    if (int st = s.io.files().readText(kPrefixFile, text)) {
        trapError(s, st == platform::kFileDeviceIo ? err::kFileNotFound : st);
        return;
    }
    FieldReader in(text);
    while (!in.atEnd() && dx.prefixCount < kMaxPrefixes) {
        std::string prefix = upper(padTo(in.field(), 3));
        double lat = in.number();
        double lon = in.number();
        if (rtrim(prefix) == "END") break;
        // A record without a prefix would match every call; one off the globe places nothing.
        if (prefix[0] == ' ' || !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) continue;
        PrefixRecord& r = dx.prefixes[dx.prefixCount++];
        r.prefix = prefix;
        r.lat = static_cast<float>(lat);
        r.lon = static_cast<float>(lon);
    }
}

std::string degreesText(long value, int digits, char plus, char minus) {
    return degreesMinutesText(static_cast<double>(value), digits, "") + (value < 0 ? minus : plus);
}

}  // namespace

std::string prefixPosition(Station& s, std::string_view call) {
    if (!s.dx.prefixesRead) readPrefixes(s);
    const std::string c = upper(call);
    const PrefixRecord* found = nullptr;
    for (int i = 0; i < s.dx.prefixCount; ++i) {
        const PrefixRecord& r = s.dx.prefixes[i];
        size_t space = r.prefix.find(' ');
        int n = space == std::string::npos ? 3 : static_cast<int>(space);
        if (left(r.prefix, n) > left(c, n)) break;
        found = &r;
    }
    if (found == nullptr || noPlace(*found)) return {};
    auto& rng = s.io.rng();
    rng.seed(s.now());
    long lat = std::lround(found->lat + basicInt(rng.next() * 5 - 2));
    long lon = std::lround(found->lon + basicInt(rng.next() * 7 - 3));
    // The spread must not carry a place off the poles or across the date line.
    lat = std::clamp(lat, -89L, 89L);
    if (lon > 180) lon -= 360;
    if (lon <= -180) lon += 360;
    std::string text = "/" + degreesText(lat, 2, 'N', 'S') + "/" + degreesText(lon, 3, 'W', 'E');
    putCols(text, 6, "   ");
    putCols(text, 16, "   ");
    return text;
}

}  // namespace zolt
