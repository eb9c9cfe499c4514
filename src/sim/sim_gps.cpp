/*
 * Simulates a GPS receiver travelling round a circle and writes its output as NMEA sentences. The
 * position follows from the route and the wall time alone, with no state kept between calls, so
 * the same moment gives the same text. For each moment the fix is computed once, its angles are
 * turned into degree and minute fields, and four sentences are built from it, each closed with a
 * checksum. Route options are checked before a port is built, and the geometry relies on their
 * limits.
 */
#include "sim/sim_gps.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace zolt::simgps {

namespace {
constexpr double kMilesPerDegree = 60;  // a nautical mile per minute of latitude

bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// Degrees as the sentence fields: DDMM.MMMM (latitude, 2 degree digits) or DDDMM.MMMM.
std::string angleField(double deg, int degDigits) {
    // The sign is dropped here; sentencesAt adds the hemisphere letter.
    deg = std::fabs(deg);
    int whole = static_cast<int>(deg);
    double minutes = (deg - whole) * 60;
    // From this value on, four decimals would print as "60.0000", so the minute is carried into
    // the degrees: 38.9999995 gives "3900.0000".
    if (minutes >= 59.99995) {
        ++whole;
        minutes = 0;
    }
    char buf[32];
    // The width of 7 counts the point and decimals, so minutes keep two leading digits: 76.48 with
    // 3 degree digits gives "07628.8000".
    std::snprintf(buf, sizeof buf, "%0*d%07.4f", degDigits, whole, minutes);
    return buf;
}
}  // namespace

bool parseRouteOptions(const std::string& text, Route& route, std::string& why) {
    for (const auto& [name, value] : platform::deviceOptions(text)) {
        double v = 0;
        // Tried on every value, but the talker branch ignores the result, as its value is two
        // capital letters.
        bool ok = number(value, v);
        // Staying short of the poles keeps the cosine that fixAt divides by well away from zero.
        if (name == "lat" && ok && std::fabs(v) < 89) {
            route.lat = v;
        } else if (name == "lon" && ok && std::fabs(v) <= 180) {
            route.lon = v;
        } else if (name == "radius" && ok && v >= 0 && v <= 500) {
            route.radiusMiles = v;
        } else if (name == "speed" && ok && v >= 0 && v < 1000) {
            route.speedKnots = v;
        } else if (name == "zone" && ok && std::fabs(v) < 14) {
            route.zone = v;
        } else if (name == "talker" && value.size() == 2 &&
                   std::isupper(static_cast<unsigned char>(value[0])) &&
                   std::isupper(static_cast<unsigned char>(value[1]))) {
            route.talker = value;
        } else {
            why = "sim-gps: bad option \"" + name + (value.empty() ? "" : "=" + value) +
                  "\" (use lat=DEG, lon=DEG, radius=MILES, speed=KNOTS, talker=XX, zone=HOURS)";
            return false;
        }
    }
    return true;
}

Fix fixAt(const Route& r, double seconds) {
    Fix f;
    // Zero speed or radius is a valid option and means standing still at the centre; it also keeps
    // a zero radius out of the division below.
    if (r.speedKnots <= 0 || r.radiusMiles <= 0) {
        f.lat = r.lat;
        f.lon = r.lon;
        return f;
    }
    // Clockwise round the centre, starting due north of it.
    double angle = r.speedKnots * seconds / 3600 / r.radiusMiles;
    double cosLat = std::cos(r.lat * std::numbers::pi / 180);
    f.lat = r.lat + r.radiusMiles * std::cos(angle) / kMilesPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude, so the offset is widened to
    // keep the path round.
    f.lon = r.lon + r.radiusMiles * std::sin(angle) / (kMilesPerDegree * cosLat);
    // Clockwise travel runs at right angles to the radius: 90 (east) at the northern start, about
    // 147.3 after 1 radian.
    f.course = std::fmod(angle * 180 / std::numbers::pi + 90, 360);
    f.knots = r.speedKnots;
    return f;
}

std::string withChecksum(const std::string& body) {
    unsigned sum = 0;
    // The checksum is the XOR of the characters between "$" and "*", neither included: "AB" gives
    // "$AB*03".
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum & 0xFF);
    return "$" + body + tail;
}

std::string sentencesAt(const Route& r, double wall) {
    // Zone is hours ahead of UTC, so -5 turns noon into 17:00. Only the time and date fields use
    // this; the position follows the wall time.
    double utc = wall - r.zone * 3600;
    Fix f = fixAt(r, wall);
    platform::CivilTime t = platform::civilFromWall(utc);
    char time[16], date[16], buf[160];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", t.hour, t.minute, t.second);
    std::snprintf(date, sizeof date, "%02d%02d%02d", t.day, t.month, t.year % 100);
    std::string lat = angleField(f.lat, 2) + (f.lat < 0 ? ",S" : ",N");
    // Longitude is positive east here, unlike the positive west of the demo scenario's points.
    std::string lon = angleField(f.lon, 3) + (f.lon < 0 ? ",W" : ",E");
    const std::string& id = r.talker;
    std::string out;
    std::snprintf(buf, sizeof buf, "%sGGA,%s,%s,%s,1,08,0.9,12.3,M,-33.0,M,,", id.c_str(), time,
                  lat.c_str(), lon.c_str());
    out += withChecksum(buf) + "\r\n";
    std::snprintf(buf, sizeof buf, "%sGSA,A,3,04,05,09,12,17,20,24,25,,,,,1.8,0.9,1.5", id.c_str());
    out += withChecksum(buf) + "\r\n";
    std::snprintf(buf, sizeof buf, "%sRMC,%s,A,%s,%s,%.1f,%.1f,%s,,,A", id.c_str(), time,
                  lat.c_str(), lon.c_str(), f.knots, f.course, date);
    out += withChecksum(buf) + "\r\n";
    // Speed appears twice, in knots and in km/h: 10.0 knots is also sent as 18.5.
    std::snprintf(buf, sizeof buf, "%sVTG,%.1f,T,,M,%.1f,N,%.1f,K,A", id.c_str(), f.course, f.knots,
                  f.knots * 1.852);
    out += withChecksum(buf) + "\r\n";
    return out;
}

void registerSimGpsDevice(platform::Clock& clock) {
    platform::registerSerialKind(
        "sim-gps",
        [&clock](const std::string& options,
                 std::string& why) -> std::unique_ptr<platform::SerialPort> {
            Route route;
            if (!parseRouteOptions(options, route, why)) return nullptr;
            return std::make_unique<SimGpsSerial>(clock, route);
        });
}

}  // namespace zolt::simgps
