/*
 * Supplies demo stations that use the newer report forms and builds what they send.
 * addTodayStations appends them with their form, route and timing; todayReport picks the layout by
 * that form, and the helpers above it pack the position. todayAck answers messages addressed to
 * such a station. Longitudes count west as positive throughout, and only the form that packs its
 * latitude into the destination writes to dest.
 */
#include "sim/today_stations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zolt::tncsim {

namespace {
using K = ScenarioStation::Kind;

ScenarioStation today(std::string call, K kind, ScenarioStation::Today form, char sym,
                      std::vector<Point> route, double mph, double every, std::string comment) {
    ScenarioStation s;
    s.call = std::move(call);
    s.kind = kind;
    s.today = form;
    s.symbol = sym;
    s.route = std::move(route);
    s.mph = mph;
    s.interval = every;
    s.comment = std::move(comment);
    s.dest = "XZOLT1";  // today's stations name their software here
    s.path = "WIDE1-1,WIDE2-1";
    return s;
}

// Fills from the last digit backwards, each digit offset by 33 to be printable: 91 in width 2
// gives "\"!". The value must not be negative, and digits beyond the width are lost. Four digits
// hold up to 68574960, just above the largest scaled latitude or longitude, 68566680.
std::string base91(long v, int width) {
    std::string out(static_cast<size_t>(width), '!');
    for (int i = width - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<char>(v % 91 + 33);
        v /= 91;
    }
    return out;
}

// 13 bytes: table, latitude and longitude in base 91, symbol, course and speed, type.
std::string compressed(Point p, char table, char symbol, int course, double knots) {
    long y = std::lround(380926 * (90 - p.lat));
    long x = std::lround(190463 * (180 - p.lon));  // p.lon counts west
    // Course goes in steps of 4 degrees, so 90 is sent as 22, meaning 88; the limit of 89 catches
    // a course of 360.
    int c = std::clamp(course / 4, 0, 89);
    // Speed is logarithmic, knots = 1.08^s - 1: 42 knots gives s = 49, which reads back as about
    // 42.4.
    int s = static_cast<int>(std::lround(std::log(knots + 1) / std::log(1.08)));
    return std::string(1, table) + base91(y, 4) + base91(x, 4) + symbol +
           static_cast<char>(c + 33) + static_cast<char>(std::clamp(s, 0, 90) + 33) + "[";
}

// Latitude digits and flags in the destination, the rest in the information field.
std::string destPosition(Point p, char table, char symbol, int course, int knots,
                         const std::string& text, std::string& dest) {
    // Rounding the whole latitude to hundredths of a minute first lets a carry reach the degrees.
    // 38.972 becomes 233832, printed as 385832.
    long h = std::lround(std::fabs(p.lat) * 6000);
    char digits[40];
    std::snprintf(digits, sizeof digits, "%02ld%02ld%02ld", h / 6000, h % 6000 / 100, h % 100);
    int lonDeg = static_cast<int>(std::fabs(p.lon));
    long lonH = std::lround(std::fabs(p.lon) * 6000) - lonDeg * 6000L;
    bool offset = lonDeg < 10 || lonDeg >= 100;
    // "In Service": message bits 1 0 1.
    const bool flags[6] = {true, false, true, p.lat >= 0, offset, p.lon > 0};
    dest.clear();
    // A set flag moves its digit from '0'-'9' to 'P'-'Y', so each character carries a digit and
    // one bit. 385832 in the north and west, with no longitude offset, becomes S8UX3R.
    for (int i = 0; i < 6; ++i)
        dest += flags[i] ? static_cast<char>('P' + (digits[i] - '0')) : digits[i];
    // The ranges overlap, and the offset flag in the destination tells them apart: 76 gives 104
    // without the flag, while 176 gives 104 with it.
    int b1 = lonDeg < 10    ? lonDeg + 118
             : lonDeg < 100 ? lonDeg + 28
             : lonDeg < 110 ? lonDeg + 8
                            : lonDeg - 72;
    int m = static_cast<int>(lonH / 100), hh = static_cast<int>(lonH % 100);
    std::string info = "`";
    info += static_cast<char>(b1);
    info += static_cast<char>(m < 10 ? m + 88 : m + 28);
    info += static_cast<char>(hh + 28);
    info += static_cast<char>(knots / 10 + 28);
    // The middle byte shares the units of the speed and the hundreds of the course: 33 knots on
    // course 215 gives 3, 32 and 15 before 28 is added.
    info += static_cast<char>(knots % 10 * 10 + course / 100 + 28);
    info += static_cast<char>(course % 100 + 28);
    info += symbol;
    info += table;
    return info + text;
}

std::string position(Point p, char table, char symbol) {
    return latText(p.lat) + table + lonText(p.lon) + symbol;
}

// Keeps the result three characters wide by capping the value: 7 gives "007", -5 gives "-05".
std::string three(int v) {
    char buf[16];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02d", std::min(-v, 99));
    else
        std::snprintf(buf, sizeof buf, "%03d", std::min(v, 999));
    return buf;
}
}  // namespace

void addTodayStations(std::vector<ScenarioStation>& v) {
    using T = ScenarioStation::Today;
    const std::vector<Point> north = {
        {39.004, 76.465}, {39.045, 76.500}, {39.090, 76.560}, {39.140, 76.600}};
    const std::vector<Point> south = {
        {38.972, 76.497}, {38.930, 76.520}, {38.880, 76.540}, {38.830, 76.545}};
    v.push_back(today("KB3ZTA-9", K::Mobile, T::Compressed, '>', north, 48, 90, " tracker"));
    v.push_back(today("KC3ZTB-7", K::Mobile, T::Destination, 'k', south, 38, 120, "radio"));
    v.push_back(today("N3ZTC", K::Fixed, T::Messaging, '-', {{38.9650, 76.5150}}, 0, 900,
                      "PHG5130 Home, messages welcome"));
    v.push_back(
        today("W3ZTD", K::Weather, T::Messaging, '_', {{38.9900, 76.4450}}, 0, 600, " davis"));
    v.push_back(today("KA3ZTE", K::Fixed, T::Object, 'Y', {{38.9550, 76.4400}}, 0, 600,
                      "Regatta start line"));
    v.push_back(today("N3ZTF", K::Status, T::Status, '-', {{38.9700, 76.5000}}, 0, 1000,
                      "Listening on the repeater"));
}

std::string todayReport(const ScenarioStation& s, Point p, int course, const std::string& stamp,
                        double now, std::string& dest) {
    using T = ScenarioStation::Today;
    int knots = static_cast<int>(std::lround(s.mph / 1.15078));
    switch (s.today) {
        case T::Compressed:
            return "!" + compressed(p, '/', s.symbol, course, knots) + s.comment;
        case T::Destination:
            return destPosition(p, '/', s.symbol, course, knots, s.comment, dest);
        case T::Messaging:
            if (s.kind == K::Weather) {
                // The temperature follows the time of day, from 48 at the start of the day to 72
                // halfway through. At now = 43200 the fields read 091/007g011t072.
                double day = std::fmod(now, 86400) / 86400;
                int temp = static_cast<int>(std::lround(60 - 12 * std::cos(6.2832 * day)));
                int dir = static_cast<int>(now / 700) * 31 % 360;
                int wind = 2 + static_cast<int>(now / 500) % 9;
                return "=" + position(p, '/', '_') + three(dir) + "/" + three(wind) + "g" +
                       three(wind + 4) + "t" + three(temp) + "r000p000P000h62b10152" + s.comment;
            }
            return "=" + position(p, '/', s.symbol) + s.comment;
        case T::Object:
            // The object's name is padded to nine characters, so the '*' falls in its fixed place.
            return ";REGATTA  *" + stamp + "z" + position(p, '/', s.symbol) + s.comment;
        case T::Status:
            return ">" + stamp + "z" + s.comment;
        case T::None:
            break;
    }
    return {};
}

std::string todayAck(const std::string& info, const std::string& from,
                     const std::vector<ScenarioStation>& stations, std::string& ackFrom) {
    // The addressee fills exactly nine columns between two colons, and at least one character must
    // follow.
    if (info.size() < 12 || info[0] != ':' || info[10] != ':') return {};
    std::string to = info.substr(1, 9);
    to.erase(to.find_last_not_of(' ') + 1);
    auto s = std::find_if(stations.begin(), stations.end(), [&](const ScenarioStation& st) {
        return st.call == to && st.today != ScenarioStation::Today::None;
    });
    // The last brace starts the message id, so a brace within the text does no harm. A message
    // without an id gets no ack.
    size_t brace = info.rfind('{');
    if (s == stations.end() || brace == std::string::npos) return {};
    std::string text = info.substr(11, 3);
    // Acks and rejections are not answered, or two stations could go on acknowledging each other.
    if (text == "ack" || text == "rej") return {};
    ackFrom = s->call;
    // The sender becomes the addressee, padded to nine columns: ":N3ZTC    :hello{12" from
    // KB3ZTA-9 is answered with ":KB3ZTA-9 :ack12". At most five characters of the id are
    // returned.
    std::string padded = from.substr(0, 9);
    padded.resize(9, ' ');
    return ":" + padded + ":ack" + info.substr(brace + 1, 5);
}

}  // namespace zolt::tncsim
