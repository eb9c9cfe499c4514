/*
 * Converts between the stored reports and what the screen shows: degrees to pixels, stamps to
 * ages, and line segments to their visible part. updateProjection derives the scales from centre,
 * range and aspect, and must run after any of them changes, because latToY and lonToX combine
 * those stored scales with the current centre. The age functions share a cached current time in
 * MapState.
 */
#include "map/projection.h"

#include <cmath>
#include <functional>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr double kDegToRad = 3.14159265358979 / 180;
}  // namespace

void updateProjection(Station& s) {
    auto& m = s.map;
    // Divides by the range, which must not be 0. A range of 64 gives 156.25 pixels per degree
    // before aspect scaling.
    m.mapScale = 10000.0 / s.op.viewRange;
    m.cosLat = std::cos(s.op.centerLat * kDegToRad);
    m.xFactor = 1.3714286 * m.cosLat;
    s.op.pixPerDeg = static_cast<float>(m.mapScale * s.op.aspectY);
}

double latToY(const Station& s, double lat) {
    return (s.op.centerLat - lat) * s.map.mapScale * s.op.aspectY + s.op.centreRow;
}

double lonToX(const Station& s, double lon) {
    return (s.op.centerLon - lon) * s.map.mapScale * s.map.xFactor + 320;
}

std::string degreesMinutesText(double value, int degreeDigits, std::string_view between) {
    double a = std::fabs(value);
    long deg = static_cast<long>(a);
    long hundredths = std::lround((a - deg) * 6000);
    // Rounding can reach a full degree: 39.99999 gives 6000 hundredths, which becomes 40 degrees
    // 00.00 instead of 39 degrees 60.00. The sign is dropped, so the caller must show the
    // hemisphere.
    if (hundredths >= 6000) {
        ++deg;
        hundredths -= 6000;
    }
    return zeroPad(deg, degreeDigits) + std::string(between) + zeroPad(hundredths / 100, 2) + "." +
           zeroPad(hundredths % 100, 2);
}

PositFields decodePosit(std::string_view line) {
    return readPositNumbers(line);
}

int positIndexOf(const Station& s, const std::string& line) {
    return s.tab.PositList.indexOf(&line);
}

// The result may refer to scratch, which must then outlive its use.
const PositFields& positFieldsOf(Station& s, const std::string& line, PositFields& scratch) {
    int index = positIndexOf(s, line);
    if (index >= 0) return positNumbers(s.tab, index);
    scratch = readPositNumbers(line);
    return scratch;
}

double stampAge(Station& s, std::string_view ddhhmm, char zoneMark) {
    return stampAgeOfHours(s, stampHours(ddhhmm), zoneMark);
}

double stampAgeOfHours(Station& s, double stamp, char zoneMark) {
    double nowHours;
    const std::string& dhm = s.op.dayHourMin;
    auto& m = s.map;
    // The stamps change once a minute: read once for every station of a redraw.
    if (!m.agesFrom.empty() && dhm == m.agesFrom) {
        nowHours = m.agesNow;
    } else if (dhm.size() >= 6 && dhm.find_first_not_of("0123456789") >= 6) {
        m.agesFrom = dhm;
        m.agesNow = nowHours = stampHours(dhm);
    } else {
        auto c = s.io.clock().civil();
        nowHours = c.day * 24 + c.hour + c.minute / 60.0;
        if (s.cfg.clockZulu) nowHours -= s.cfg.timeZone;
    }
    bool zulu = zoneMark == 'Z' || zoneMark == 'z';
    bool local = zoneMark == '@' || zoneMark == '*' || zoneMark == '/';
    // Stamps are brought to the clock's own zone before subtracting; other marks, such as a blank,
    // are taken as already in it.
    if (zulu && !s.cfg.clockZulu) stamp += s.cfg.timeZone;
    if (local && s.cfg.clockZulu) stamp -= s.cfg.timeZone;
    double age = nowHours - stamp;
    // 744 is 31 days of hours: day 1 at 01:00 less day 31 at 23:00 is -742, giving 2. Smaller
    // negatives count as clock differences and lose their sign.
    if (age < -0.1) age += 744;  // the month turned over
    if (age < 0) age = -age;
    return age > 48 ? 48 : age;
}

int positCountOf(const Station& s) {
    int n = s.tab.positCount;
    if (n < 0) return 0;
    return n > 80 ? 80 : n;
}

bool clipSegment(double& x1, double& y1, double& x2, double& y2, double height) {
    const double xmin = -2, ymin = -2, xmax = 642, ymax = height + 2;
    auto code = [&](double x, double y) {
        int c = 0;
        if (x < xmin) c |= 1;
        if (x > xmax) c |= 2;
        if (y < ymin) c |= 4;
        if (y > ymax) c |= 8;
        return c;
    };
    // NaN fails every comparison in code and would pass as inside.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int guard = 0; guard < 8; ++guard) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        // Moves one outside end to an edge per round. The divisors are not zero, as the other end
        // is not beyond the same edge. From (320, 100) to (1000, 100), the second end becomes
        // (642, 100). On a false result the ends may already have moved.
        int c = c1 ? c1 : c2;
        double x = 0, y = 0;
        if (c & 8) {
            x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
            y = ymax;
        } else if (c & 4) {
            x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
            y = ymin;
        } else if (c & 2) {
            y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
            x = xmax;
        } else {
            y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
            x = xmin;
        }
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
}

}  // namespace zolt
