#include "objects/grid_decode.h"

#include <algorithm>
#include <cmath>

#include "forms/text.h"
#include "map/projection.h"
#include "morse/morse.h"
#include "station/station.h"

namespace zolt {

namespace {

// Degrees and minutes as the station lines hold them ("3817.50N", "07458.12W"), with the last
// `blanked` digits of the minutes replaced by spaces to show what the locator does not say.
std::string degreesMinutes(float value, int degreeDigits, char plus, char minus, int blanked) {
    std::string out = degreesMinutesText(value, degreeDigits, "") + (value < 0 ? minus : plus);
    for (int i = 0; i < blanked; ++i) out[out.size() - 2 - i] = ' ';
    return out;
}

float codeAt(std::string_view text, int pos) {
    std::string_view c = mid(text, pos, 1);
    return c.empty() ? 0.f : static_cast<float>(static_cast<unsigned char>(c[0]));
}

bool between(float code, char first, char last) {
    return code >= first && code <= last;
}

}  // namespace

GridReport decodeGridReport(Station& s, std::string& line, int headerEnd,
                            const std::string& sourceKey) {
    const int h = headerEnd;
    for (size_t i = static_cast<size_t>(std::max(h, 0)); i < line.size(); ++i)
        if (line[i] >= 'a' && line[i] <= 'z') line[i] = static_cast<char>(line[i] - 32);
    std::string_view field = colsFrom(line, h + 1);
    const bool shortForm = mid(field, 6, 1) == "]";

    // Field letters (longitude, latitude), square digits, sub-square letters, and the first
    // four characters of the sender's key, all by character code.
    const float L1 = codeAt(field, 2), L2 = codeAt(field, 3);
    const float D1 = codeAt(field, 4), D2 = codeAt(field, 5);
    const float S1 = codeAt(field, 6), S2 = codeAt(field, 7);
    const std::string key = padTo(sourceKey, 4);
    const float C1 = codeAt(key, 1), C2 = codeAt(key, 2), C3 = codeAt(key, 3), C4 = codeAt(key, 4);

    float lon = 1480 - 20 * L1;
    float lat = 10 * L2 - 740;
    // Letters beyond the grid's own would place a station where no square is.
    bool valid = between(D1, '0', '9') && between(D2, '0', '9') && between(L1, 'A', 'R') &&
                 between(L2, 'A', 'R');
    lon = lon - (2 * D1 - 96);
    lat = lat + (D2 - 48);

    GridReport r;
    if (shortForm) {
        lon = lon - 0.5f - (C4 + C3 - 96) / 32;
        lat = lat + (C1 + C2 - 110) / 96;
        r.symbolText = "q" + std::string(colsFrom(field, 7));
        r.marker = 128;
    } else {
        valid = valid && between(S1, 'A', 'X') && between(S2, 'A', 'X');
        lon = lon - (5 * S1 - 325) / 60 - 0.02f - (C4 + C3 - 110) / 1200;
        lat = lat + (S2 - 65) * 2.5f / 60 + 0.01f + (C1 + C2 - 110) / 2400;
        r.symbolText = "?" + std::string(colsFrom(field, 9));
        r.marker = 8;
    }
    if (!valid || !(std::fabs(lat) < 90) || !(std::fabs(lon) < 180)) {
        r.symbolText = "c";
        return r;
    }
    const int blanked = shortForm ? 2 : 1;
    r.position =
        degreesMinutes(lat, 2, 'N', 'S', blanked) + "/" + degreesMinutes(lon, 3, 'W', 'E', blanked);
    r.lat = lat;
    r.lon = lon;
    if (s.sw.cwEnabled) sendMorse(s, mid(field, 2, 4));
    return r;
}

}  // namespace zolt
