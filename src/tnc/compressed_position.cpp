// Compressed positions: 13 bytes of base-91 latitude and longitude, symbol, and one of
// course and speed, altitude or radio range.
#include <cmath>
#include <cstdio>

#include "tnc/today_forms.h"

namespace zolt::today {

namespace {
bool base91(char c) {
    return c >= 33 && c <= 123;
}

// Four base-91 characters, most significant first; -1 when one is out of range.
long base91Value(std::string_view t) {
    long v = 0;
    for (char c : t) {
        if (!base91(c)) return -1;
        v = v * 91 + (c - 33);
    }
    return v;
}
}  // namespace

Read readCompressed(std::string_view t, Fix& fix) {
    if (t.size() < 13) return Read::Bad;
    char table = t[0];
    if (table != '/' && table != '\\') {
        // Overlays: "A"-"Z", and "a"-"j" for the digits 0-9.
        if (!(table >= 'A' && table <= 'Z') && !(table >= 'a' && table <= 'j')) return Read::Bad;
        table = '\\';
    }
    long y = base91Value(t.substr(1, 4));
    long x = base91Value(t.substr(5, 4));
    if (y < 0 || x < 0) return Read::Bad;
    double lat = 90 - y / 380926.0;
    double lon = -180 + x / 190463.0;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180) return Read::Bad;
    char symbol = t[9];
    if (symbol <= 32 || symbol >= 127) return Read::Bad;
    fix = Fix{};
    fix.lat = lat;
    fix.lon = lon;
    fix.table = table;
    fix.symbol = symbol;
    fix.comment.assign(t.substr(13));
    char c = t[10], s = t[11], type = t[12];
    if (c == ' ') return Read::Ok;  // nothing more
    if (!base91(c) || !base91(s) || !base91(type)) return Read::Bad;
    char buf[40];
    if ((((type - 33) >> 3) & 3) == 2) {
        // The fix came from a GGA sentence: c and s carry the altitude.
        fix.hasAltitude = true;
        fix.altitudeFeet = std::lround(std::pow(1.002, (c - 33) * 91 + (s - 33)));
    } else if (c - 33 <= 89) {
        long course = 4L * (c - 33);
        long speed = std::min(999L, std::lround(std::pow(1.08, s - 33) - 1));
        std::snprintf(buf, sizeof buf, "%03ld/%03ld", course, speed);
        fix.extension = buf;
    } else if (c == '{') {
        long range = std::min(9999L, std::lround(2 * std::pow(1.08, s - 33)));
        std::snprintf(buf, sizeof buf, "RNG%04ld", range);
        fix.extension = buf;
    }
    return Read::Ok;
}

}  // namespace zolt::today
