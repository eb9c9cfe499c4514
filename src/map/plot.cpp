/*
 * Draws stations from their report lines: symbol, course line, bearing, call label and coverage
 * circle. plotStation takes a line through a fixed sequence: find its course mark, erase the old
 * line if asked, read the numbers, choose a colour, filter, project to pixels and draw. The marks
 * live in MapState and outlast a call, because erasing needs the end points drawn last time. They
 * are found through a hint for each list entry or through hash chains. The projection must be up
 * to date before anything is plotted, since the pixel positions and cosLat come from it.
 */
#include "map/plot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "df/signal_plot.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/map_draw.h"
#include "map/phg.h"
#include "map/projection.h"
#include "station/station.h"
#include "symbols/symbols.h"

namespace zolt {

using mapdraw::px;

namespace {

constexpr double kDegToRad = 3.14159265358979 / 180;

// The bucket of a 10-character key among the marks' chains.
int markBucket(const char* key) {
    // Reads ten bytes, so the key must be that long. The last two are folded into the first eight,
    // and the multiplication carries differences in low bits up to the top ones that are kept.
    uint64_t h;
    std::memcpy(&h, key, 8);
    h ^= static_cast<uint64_t>(static_cast<unsigned char>(key[8])) << 3 ^
         static_cast<uint64_t>(static_cast<unsigned char>(key[9])) << 11;
    return static_cast<int>((h * 0x9E3779B97F4A7C15ull) >> 57);  // 7 bits: 128 buckets
}

// Must run while the mark still holds its old key, since the bucket is worked out from it. The
// mark has to be in that chain: the walk has no test for the chain's end.
void unlinkMark(MapState& m, int i) {
    const std::string& key = m.courseMarks[static_cast<size_t>(i)].key;
    int16_t* at = &m.markChains[static_cast<size_t>(markBucket(key.data()))];
    while (*at != i) at = &m.markNext[static_cast<size_t>(*at)];
    *at = m.markNext[static_cast<size_t>(i)];
}

void linkMark(MapState& m, int i, int bucket) {
    m.markNext[static_cast<size_t>(i)] = m.markChains[static_cast<size_t>(bucket)];
    m.markChains[static_cast<size_t>(bucket)] = static_cast<int16_t>(i);
}

// `hint`: the mark this station had last time (a station keeps its mark wherever its line
// moves; the hint only spares the search).
CourseMark& courseMarkFor(MapState& m, const std::string& key, int& hint) {
    // Keys are all 10 characters: compared as such, the first eight at once.
    uint64_t head;
    std::memcpy(&head, key.data(), 8);
    // The length test comes first because a mark with a shorter key could not supply the eight
    // bytes copied here.
    auto same = [&](const std::string& k) {
        if (k.size() != 10) return false;
        uint64_t h;
        std::memcpy(&h, k.data(), 8);
        return h == head && k[8] == key[8] && k[9] == key[9];
    };
    const int marks = static_cast<int>(m.courseMarks.size());
    // The hint is checked against both bounds and key, so a stale one costs a search but never
    // yields another station's mark.
    if (hint >= 0 && hint < marks && same(m.courseMarks[static_cast<size_t>(hint)].key))
        return m.courseMarks[static_cast<size_t>(hint)];
    const int bucket = markBucket(key.data());
    int i = m.markChains[static_cast<size_t>(bucket)];
    while (i >= 0 && !same(m.courseMarks[static_cast<size_t>(i)].key))
        i = m.markNext[static_cast<size_t>(i)];
    if (i < 0) {
        if (m.marksUsed < marks) {
            // The first free mark: marks are handed out from the first and never given back.
            i = m.marksUsed++;
        } else {
            // More stations than marks: reuse them in turn.
            i = m.nextCourseMark;
            m.nextCourseMark = (m.nextCourseMark + 1) % marks;
            // The old key's chain is left before the key is replaced below; afterwards the mark
            // could no longer be found there and two chains would run into each other.
            unlinkMark(m, i);
        }
        m.courseMarks[static_cast<size_t>(i)] = CourseMark{key};
        linkMark(m, i, bucket);
    }
    // Written back through the reference, so the next call for this list entry skips the search.
    hint = i;
    return m.courseMarks[static_cast<size_t>(i)];
}

// What the course line and dead reckoning take from a course and a speed, for every whole
// course and speed (reports give them in whole degrees and knots): the very values the
// expressions give, without a library call for each station.
struct MotionTables {
    static constexpr int kSpeeds = 1000;
    double headingCos[361], headingSin[361];  // of (90 - course) / 57.3
    double courseCos[361], courseSin[361];    // of the course in radians
    double speedLog[kSpeeds];                 // of speed + 2
    MotionTables() {
        for (int c = 0; c <= 360; ++c) {
            const double course = c;
            const double a = (90 - course) / 57.3;
            headingCos[c] = std::cos(a);
            headingSin[c] = std::sin(a);
            courseCos[c] = std::cos(course * kDegToRad);
            courseSin[c] = std::sin(course * kDegToRad);
        }
        for (int v = 0; v < kSpeeds; ++v) speedLog[v] = std::log(static_cast<double>(v) + 2);
    }
};

// Built on the first call and shared from then on.
const MotionTables& motionTables() {
    static const MotionTables tables;
    return tables;
}

// The table index of a whole number in 0..size-1, else -1.
int wholeIndex(double v, int size) {
    // The negated test also turns away NaN, and the range is checked before the cast because
    // converting an out-of-range double to int is undefined. With size 361, 360 gives 360 while
    // 90.5 gives -1, and the caller then computes the value directly.
    if (!(v >= 0 && v < size)) return -1;
    const int i = static_cast<int>(v);
    return i == v ? i : -1;
}

bool isWide(std::string_view text) {
    if (text.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != "WIDE"[i]) return false;
    }
    return true;
}

void drawPhg(Station& s, std::string_view line, double lat, double lon, int colour) {
    auto& m = s.map;
    PhgCircle c = phgOf(line, m.phgMode == 2);
    bool dfs = c.text.rfind("DFS", 0) == 0;
    // Mode 3 draws DFS circles only.
    if (m.phgMode == 3 && !dfs) return;
    // A directional antenna moves the circle a third of its radius towards its bearing. Longitude
    // grows westwards, hence the minus. With 30 miles at 90 degrees the shift is 10 miles, which
    // at cosLat 0.5 is 10 / 30 = 0.33 degrees east.
    if (c.directivity != 0) {
        double shift = c.rangeMiles / 3;
        lat += shift * std::cos(c.directivity * kDegToRad) / 60;
        lon -= shift * std::sin(c.directivity * kDegToRad) / (60 * m.cosLat);
    }
    double x = lonToX(s, lon), y = latToY(s, lat);
    double r = c.rangeMiles * m.mapScale / 51;
    // Close zooms can give huge radii; these, infinities and NaN are all drawn as 4000 pixels.
    if (r > 4000 || !std::isfinite(r)) r = 4000;
    auto& g = s.gfx();
    if (m.phgMode == 2) {
        int fill = phgFillColour(m.phgFillIndex);
        g.circle(px(x), px(y), r, fill);
        g.paint(px(x), px(y), fill, fill);
    } else {
        g.circle(px(x), px(y), r, colour);
    }
}

}  // namespace

PhgCircle phgOf(std::string_view line, bool plotMode2) {
    PositFields f = decodePosit(line);
    bool df = f.symbol == '\\';
    bool weather = f.symbol == '_' || f.symbol == 'W';
    // A default text is chosen from symbol and motion first, then replaced if the line carries its
    // own. DFS text is accepted only for the '\\' symbol, and a "Pwr" field supplies the four
    // characters after PHG.
    PhgCircle c;
    if (df)
        c.text = "PHG5230";
    else if (f.hasMotion && (f.course != 0 || f.speed != 0) && !weather)
        c.text = "PHG3020";
    else
        c.text = "PHG3130";
    std::string_view own = cols(line, 45, 51);
    if (own.size() == 7 && (own.substr(0, 3) == "PHG" || (df && own.substr(0, 3) == "DFS")))
        c.text = std::string(own);
    else if (cols(line, 45, 47) == "Pwr")
        c.text = padTo("PHG" + std::string(cols(line, 48, 51)), 7);
    auto digit = [&](int i) { return valueOf(c.text.substr(i, 1)); };
    double p = digit(3), h = digit(4), g = digit(5), d = digit(6);
    double power = p * p;
    // A power digit of 0 would give no range, and a division by zero in the DFS case below.
    if (power < 1) power = 0.8;
    if (c.text.rfind("DFS", 0) == 0) power = plotMode2 ? 10 / power : 10;
    double height = 10 * std::pow(2.0, h);
    double gain = std::pow(10.0, g / 10);
    c.directivity = std::min(d * 45, 360.0);
    // PHG5230 gives power 25, height 40 and gain about 2.0, so the root of 2 * 40 * sqrt(2.49) is
    // about 11.2 miles.
    c.rangeMiles = std::sqrt(2 * height * std::sqrt(power * gain / 20));
    return c;
}

int phgFillColour(int index) {
    static const int kColours[10] = {8, 1, 9, 7, 3, 11, 5, 13, 4, 12};
    return kColours[std::clamp(index, 0, 9)];
}

void plotStation(Station& s, const std::string& line, bool marked, bool erase, bool fresh) {
    auto& m = s.map;
    auto& g = s.gfx();
    auto& op = s.op;
    const double ay = op.aspectY;
    std::string key(10, ' ');
    const std::string_view call = cols(line, 1, 10);
    if (!call.empty()) std::memcpy(key.data(), call.data(), call.size());
    if (key.find_first_not_of(' ') == std::string::npos) return;

    // The numbers (and the mark's hint) of a PositList line are kept by its index.
    PositFields scratch;
    // The lookup goes by the string's address, so a copy of a list line is decoded afresh and gets
    // no hint.
    int index = positIndexOf(s, line);
    int noHint = -1;
    CourseMark& mark =
        courseMarkFor(m, key, index >= 0 ? m.courseMarkHints[static_cast<size_t>(index)] : noHint);
    // Done before the position and filter tests, so the old line disappears even if the station is
    // no longer shown. Equal end points mean that nothing is drawn; resetting them prevents a
    // second erase.
    if (erase && (mark.x1 != mark.x2 || mark.y1 != mark.y2)) {
        g.line(mark.x1, mark.y1, mark.x2, mark.y2, 0);
        mark.x1 = mark.x2 = mark.y1 = mark.y2 = 0;
    }

    const PositFields& f = index >= 0 ? positNumbers(s.tab, index) : (scratch = decodePosit(line));
    const char type = f.type;
    // Later tests override earlier ones. A '@' report starts at 15, turns 8 once it is over two
    // hours old with fading on, and ends at 11 when erase is set.
    int colour = 12;
    if (type == '@' || type == '!' || type == 'z') colour = 15;
    if (type == '*') colour = 13;
    if (type == '[' || type == '/') colour = 7;
    if (type == '_') colour = 6;
    if (fresh && s.cfg.dxMode) colour = 12;
    if (f.symbol == '_') colour = 9;
    if (isWide(cols(line, 45, 48)) || isWide(cols(line, 53, 56))) colour = 10;
    double heardAge = stampAgeOfHours(s, f.recvedHours, ' ');
    if (heardAge > 2 && s.sw.fadeOn) colour = 8;
    if (type == '+') colour = 14;
    if (erase) colour = 11;
    char symbol = type == '-' ? ' ' : f.symbol;

    if (f.lat == 0 && f.lon == 0) return;
    const std::string& filter = m.symbolFilter;
    // The "L" filter drops faded stations by their colour, so the colour has to be settled before
    // this test.
    bool shown = m.showAll || marked || (filter.size() == 1 && filter[0] == symbol) ||
                 op.lastKey == "*" || (filter == "L" && colour != 8);
    if (!shown) return;

    double x = lonToX(s, f.lon), y = latToY(s, f.lat);
    double x2 = 0, y2 = 0;
    if (symbol == 'l') {
        int t = static_cast<int>(valueOf(cols(line, 45, 45)));
        double yy = valueOf(cols(line, 46, 47));
        // A two-digit colour puts its first digit in column 48 (the speed's thousands).
        int c =
            static_cast<int>(valueOf(cols(line, 49, 49))) + (cols(line, 48, 48) == "1" ? 10 : 0);
        double xx = valueOf(cols(line, 50, 51));
        colour = t + 10 * c;
        // Offsets are stored as square roots: yy = 30 gives 900 / 6000 = 0.15 degrees.
        double lat2 = f.lat + yy * yy / 6000;
        double lon2 = f.lon + (t == 6 ? -1 : 1) * xx * xx / 6000;
        x2 = lonToX(s, lon2);
        y2 = latToY(s, lat2);
    } else if (symbol != '_' && s.sw.deadReckoning && f.speed != 0 && f.course != 0) {
        double age = stampAgeOfHours(s, f.enteredHours, f.zoneMark);
        // Speed times age in hours, held to four view ranges. At 60 knots, half an hour gives 30
        // miles, or 0.5 degrees of latitude on a northerly course.
        double dist = std::min(f.speed * age, 4.0 * op.viewRange);
        const int c = wholeIndex(f.course, 361);
        const double cosC = c >= 0 ? motionTables().courseCos[c] : std::cos(f.course * kDegToRad);
        const double sinC = c >= 0 ? motionTables().courseSin[c] : std::sin(f.course * kDegToRad);
        double latDr = f.lat + dist * cosC / 60;
        double lonDr = f.lon - dist * sinC / (60 * m.cosLat);
        double xd = lonToX(s, lonDr), yd = latToY(s, latDr);
        // The same small circle at every station moving: recorded once.
        g.drawStamped("dead-reckoned position", px(x), px(y),
                      [](platform::Graphics& on, int cx, int cy) { on.circle(cx, cy, 3, 15); });
        mapdraw::clippedLine(s, x, y, xd, yd, 7);
        // From here on the symbol, heading line and label belong to the estimated position.
        x = xd;
        y = yd;
        if (colour != 6 && colour != 8) colour = 11;
    }
    m.X = x;
    m.Y = y;

    if (m.phgMode != 2) drawSymbol(s, symbol, x, y, colour, f.course, x2, y2);

    if (m.showHeadings && f.course != 0 && f.speed >= 0) {
        const auto& t = motionTables();
        const int v = wholeIndex(f.speed, MotionTables::kSpeeds), c = wholeIndex(f.course, 361);
        // The logarithm keeps fast movers' lines short: speed 0 gives about 6 pixels, 60 about 37.
        // Adding 2 keeps it positive at rest.
        double len = 9 * (v >= 0 ? t.speedLog[v] : std::log(f.speed + 2));
        double a = (90 - f.course) / 57.3;
        double ex = x + (c >= 0 ? t.headingCos[c] : std::cos(a)) * len / m.cosLat;
        double ey = y - (c >= 0 ? t.headingSin[c] : std::sin(a)) * len * ay;
        if (symbol != ' ' && symbol != 'l') {
            mapdraw::clippedLine(s, x, y, ex, ey, 15);
            // Remembered only when a line was drawn, for the next call with erase.
            mark.x1 = px(x);
            mark.y1 = px(y);
            mark.x2 = px(ex);
            mark.y2 = px(ey);
        }
        m.X1 = ex;
        m.Y1 = ey;
    }

    if (symbol == '\\' && m.showHeadings) {
        double bearing = valueOf(cols(line, 53, 55));
        if (bearing > 0 && valueOf(cols(line, 57, 59)) >= 1) {
            double len = std::min(4.0 * op.viewRange, 512.0);
            double latB = f.lat + len * std::cos(bearing * kDegToRad) / 60;
            double lonB = f.lon - len * std::sin(bearing * kDegToRad) / (60 * m.cosLat);
            uint16_t style = bearingLineStyle(cols(line, 57, 59));
            if (style != 0)
                mapdraw::clippedLine(s, x, y, lonToX(s, lonB), latToY(s, latB), 14, style);
        }
    }

    if (m.showCalls && 8 < x && x < 616 && 14 * ay < y && y < 349 * ay) {
        double range = op.viewRange;
        bool hidden = (symbol == 'q' && range < 128) || (symbol == '?' && range < 8) ||
                      ((symbol == 'i' || symbol == 'c') && range < 512) || symbol == ' ' ||
                      (op.lastKey == "J" && heardAge > 2) || (op.lastKey == "*" && !marked);
        if (!hidden) {
            // Text cells are 8 by 14 pixels before aspect scaling, and the label starts three
            // columns right of the station. At x = 560 the column is 73, leaving room for 5
            // characters; at x = 600 there is none and nothing is printed.
            long row = roundEven(y / (14 * ay));
            long col = roundEven(x / 8 + 3);
            long room = 78 - col;
            std::string_view label = key;
            label = label.substr(0, label.find_last_not_of(' ') + 1);
            if (room < static_cast<long>(label.size()))
                label = label.substr(0, static_cast<size_t>(room > 0 ? room : 0));
            if (!label.empty() && row >= 1 && row <= 25)
                g.printAt(static_cast<int>(row), static_cast<int>(col), label, colour & 15);
        }
    }

    // The circle is centred from the reported position, not the dead-reckoned one.
    if (m.phgMode != 0) drawPhg(s, line, f.lat, f.lon, colour);
}

void plotAllStations(Station& s) {
    int count = positCountOf(s);
    // Entry 0 is included and the end is inclusive. Passing the list's own strings lets
    // plotStation use the stored numbers and hints.
    for (int i = 0; i <= count; ++i)
        plotStation(s, s.tab.PositList.line(i), s.tab.positMarked[i] != 0, false, false);
}

}  // namespace zolt
