/*
 * Simulates the radio traffic of an area: stations that report positions, weather and status,
 * exchange messages and answer the host. tick sends what is due and sets each station's next time,
 * while hear reacts to frames by queueing answers in later_ or bringing reports forward. The
 * channel plays the scenario's own frames back to it, so its stations also acknowledge each
 * other's messages and answer its own query. A position is worked out from the time alone, and the
 * random generator sets gaps, delays and choices of message.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "forms/clock_text.h"
#include "sim/today_stations.h"

namespace zolt::tncsim {

namespace {
using K = ScenarioStation::Kind;

ScenarioStation mobile(std::string call, char sym, double mph, double every,
                       std::vector<Point> route, std::string comment, std::string path,
                       bool answers = false) {
    ScenarioStation s;
    s.call = std::move(call);
    s.kind = K::Mobile;
    s.symbol = sym;
    s.mph = mph;
    s.interval = every;
    s.route = std::move(route);
    s.comment = std::move(comment);
    s.path = std::move(path);
    s.answersQuery = answers;
    return s;
}

// The route holds a single point, so where() returns it unchanged with course 0.
ScenarioStation fixed(std::string call, K kind, char sym, Point at, double every,
                      std::string comment, std::string path, bool answers = false) {
    ScenarioStation s;
    s.call = std::move(call);
    s.kind = kind;
    s.symbol = sym;
    s.route = {at};
    s.interval = every;
    s.comment = std::move(comment);
    s.path = std::move(path);
    s.answersQuery = answers;
    return s;
}

// Roads and waters around the bay town.
const std::vector<Point> kRoute50 = {{38.955, 76.735}, {38.985, 76.625}, {38.990, 76.548},
                                     {39.004, 76.465}, {39.009, 76.400}, {38.985, 76.330}};
// Longitudes in these routes are positive to the west, as offsetMiles and lonText expect.
const std::vector<Point> kRoute97 = {
    {39.000, 76.580}, {39.060, 76.610}, {39.120, 76.630}, {39.162, 76.625}};
const std::vector<Point> kRoute2South = {
    {38.987, 76.546}, {38.955, 76.556}, {38.905, 76.565}, {38.850, 76.560}, {38.776, 76.555}};
const std::vector<Point> kRoute2North = {
    {38.990, 76.548}, {39.035, 76.535}, {39.070, 76.545}, {39.120, 76.585}, {39.162, 76.625}};
const std::vector<Point> kSevernOut = {
    {38.982, 76.480}, {38.965, 76.465}, {38.950, 76.420}, {38.899, 76.436}, {38.850, 76.430}};
const std::vector<Point> kShipChannel = {
    {39.150, 76.385}, {39.010, 76.395}, {38.900, 76.410}, {38.780, 76.420}};
// Ends where it began. where() still turns round there, so the loop is ridden one way and then the
// other.
const std::vector<Point> kDowntown = {
    {38.978, 76.492}, {38.983, 76.484}, {38.977, 76.486}, {38.972, 76.497}, {38.978, 76.492}};
const std::vector<Point> kRoute214 = {
    {38.957, 76.550}, {38.930, 76.600}, {38.915, 76.660}, {38.905, 76.730}};
const std::vector<Point> kKentIsland = {
    {38.983, 76.327}, {38.981, 76.314}, {38.975, 76.290}, {38.950, 76.250}};
const std::vector<Point> kRoute665 = {{38.990, 76.548}, {38.975, 76.520}, {38.972, 76.497}};

// Some entries are used by their position: 11 sends the greeting, 14 sends the query, and 13 and
// 15 are changed below. A station inserted ahead of them shifts these numbers.
std::vector<ScenarioStation> demoStations() {
    std::vector<ScenarioStation> v = {
        mobile("KC3ZLA-9", '>', 55, 180, kRoute50, "Commuting on 50", "RELAY,WIDE", true),
        mobile("KD3ZLB", '>', 58, 220, kRoute97, "I-97 north", "RELAY"),
        mobile("N3ZLC-7", 'k', 45, 270, kRoute2South, "Delivery run down Rt 2", "RELAY,WIDE"),
        mobile("W3ZLD-9", 'v', 40, 210, kRoute2North, "Headed to Glen Burnie", "WIDE"),
        mobile("KB3ZLE-5", 's', 9, 360, kSevernOut, "Out past Thomas Point", "RELAY,WIDE", true),
        mobile("AB3ZLF", 'Y', 6, 420, kShipChannel, "Sailing the channel", "WIDE"),
        mobile("K3ZLG-1", 'b', 11, 300, kDowntown, "Bike loop downtown", "RELAY"),
        mobile("KC3ZLH", 'j', 42, 240, kRoute214, "Rt 214 to Davidsonville", "RELAY,WIDE"),
        mobile("N3ZLJ-9", 'R', 50, 250, kKentIsland, "Kent Island bound", "WIDE"),
        mobile("KD3ZLK", 'P', 35, 200, kRoute665, "Event support", "RELAY", true),
        mobile("W3ZLL-11", 'U', 30, 280, kRoute2South, "Shuttle bus", "RELAY"),
        fixed("W3ZLM", K::Fixed, '-', {38.9786, 76.5012}, 720, "Home near the creek", "RELAY",
              true),
        fixed("KA3ZLN", K::Fixed, '-', {39.0318, 76.5030}, 900, "Arnold QTH", "RELAY,WIDE"),
        fixed("N3ZLP", K::Fixed, 'y', {39.0702, 76.5450}, 840, "Severna Park, 2m beam", "WIDE"),
        fixed("KB3ZLQ", K::Fixed, 'o', {38.9985, 76.5210}, 600, "County EOC net Tue 2000", "RELAY",
              true),
        fixed("WA3ZLR", K::Fixed, '-', {38.8870, 76.5120}, 960, "Mayo", "RELAY,WIDE"),
        fixed("K3ZLS", K::Fixed, 'K', {38.9830, 76.4840}, 780, "Academy club station", "RELAY"),
        fixed("KC3ZLT", K::Fixed, 'h', {38.9690, 76.5030}, 1200, "Medical center ARES", "WIDE"),
        fixed("N3ZLU", K::Fixed, '[', {38.9430, 76.7300}, 900, "BBS on 145.01", "WIDE"),
        fixed("W3ZLV", K::Fixed, '-', {38.9570, 76.5500}, 1000, "Edgewater", "RELAY"),
        fixed("KD3ZLW", K::Fixed, 'd', {38.9810, 76.3140}, 1100, "Stevensville fire co", "WIDE"),
        fixed("AB3ZLX", K::Fixed, '-', {39.0020, 76.6880}, 950, "Crofton", "RELAY,WIDE"),
        fixed("K3ZLY", K::Weather, '_', {38.9600, 76.4700}, 600, "Severn WX", "RELAY"),
        fixed("KC3ZLZ", K::Weather, '_', {38.8420, 76.5120}, 600, "Shady Side WX", "WIDE"),
        fixed("N3ZMA", K::Weather, '_', {39.0620, 76.6300}, 660, "", "RELAY"),
        fixed("W3ZMB", K::Weather, '_', {38.9230, 76.6280}, 720, "", "RELAY,WIDE"),
        fixed("KB3DGA", K::Digi, '#', {38.9805, 76.5225}, 900, "Digi RELAY WIDE", ""),
        fixed("W3DGB", K::Digi, '#', {38.9300, 76.6300}, 1200, "Wide-area digi", ""),
        fixed("KA3ZMC", K::Status, '-', {38.9780, 76.4920}, 800, "Bay net tonight 2030 on 147.105",
              "RELAY"),
        fixed("N3ZMD", K::Status, '-', {39.0000, 76.6000}, 1000,
              "Hamfest Sunday at the fairgrounds", "WIDE"),
        fixed("K3ZME", K::Status, '-', {38.9500, 76.5000}, 1300, "Monitoring 146.52", "RELAY"),
    };
    // report looks at this flag for fixed stations and digipeaters; both entries here are fixed.
    v[13].textBeforeFix = true;  // a TNC beacon text with the fix at its end
    v[15].textBeforeFix = true;
    for (auto& s : v) {
        if (s.kind == K::Digi) s.dest = "ID";
        if (s.kind == K::Status) s.dest = "BEACON";
        // Weather reports are held to five minutes apart or more. The intervals above are already
        // longer, so this matters for shorter ones added later.
        if (s.kind == K::Weather) s.interval = std::max(s.interval, 300.0);
    }
    // Added after the loop, so the destinations and the weather limit set there do not touch these
    // stations.
    addTodayStations(v);
    return v;
}

const char* kMessages[] = {
    "Are you coming to the net tonight?",
    "QSL, see you at the field day site",
    "Traffic on 50 is slow past the bridge",
    "Can you check the repeater?",
    "Meet at the diner at 1800",
    "Thanks for the relay, 73",
};

// Bulletins of the area, sent in turn; each comes round again every half hour or so.
struct Bulletin {
    const char* from;
    const char* id;
    const char* text;
};
// `from` must be the call of a station in the demo list, or sendBulletin skips that turn. An id
// may repeat under another sender.
const Bulletin kBulletins[] = {
    {"KB3ZLQ", "BLN1", "County EOC net Tuesday 2000 on 147.105"},
    {"N3ZLU", "BLN1", "BBS back on 145.01 after the antenna work"},
    {"KB3ZLQ", "BLN2", "Simplex drill Saturday 0900, all welcome"},
};

double rad(double deg) {
    return deg * std::numbers::pi / 180;
}

// Miles east and north from a to b, a minute of latitude to the mile.
void offsetMiles(Point a, Point b, double& east, double& north) {
    north = (b.lat - a.lat) * 60;
    // The sign turns because longitude grows to the west. The cosine narrows a degree of longitude
    // with latitude: at 39 degrees north, 0.1 degree is 6 * 0.777, about 4.7 miles.
    east = -(b.lon - a.lon) * 60 * std::cos(rad((a.lat + b.lat) / 2));
}

std::string stampText(double now) {
    auto t = platform::civilFromWall(now);
    return dayHourMinText(t.day, t.hour, t.minute);
}

// The result has exactly three characters, which the report layouts count on: 7 gives "007", -5
// gives "-05", and values beyond -99 or 999 stop there.
std::string three(int v) {
    char buf[16];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02d", std::min(-v, 99));
    else
        std::snprintf(buf, sizeof buf, "%03d", std::min(v, 999));
    return buf;
}

// Addressees fill exactly nine characters, which puts the colon after them at index 9, where hear
// looks for it.
std::string padCall(const std::string& call) {
    std::string s = call.substr(0, 9);
    s.resize(9, ' ');
    return s;
}
}  // namespace

namespace {
// Degrees and minutes to two decimals, as position reports carry them.
std::string degreesMinutes(double value, int degreeDigits, char positive, char negative) {
    double a = std::fabs(value);
    int deg = static_cast<int>(a);
    // Rounds to hundredths before printing, so that the carry below can work: 38.99999 gives 60.00
    // minutes and becomes 39 degrees 00.00, where printing unrounded minutes could show 60.00.
    double min = std::round((a - deg) * 6000) / 100;
    if (min >= 60) deg += 1, min -= 60;
    char buf[32];
    // The minutes take five places with the point: 38.955 becomes "3857.30N".
    std::snprintf(buf, sizeof buf, "%0*d%05.2f%c", degreeDigits, deg, min,
                  value < 0 ? negative : positive);
    return buf;
}
}  // namespace

std::string latText(double lat) {
    return degreesMinutes(lat, 2, 'N', 'S');
}

// Longitude has three digits for degrees, and positive values are west: 76.735 becomes
// "07644.10W".
std::string lonText(double lon) {
    return degreesMinutes(lon, 3, 'W', 'E');
}

DemoScenario::DemoScenario(unsigned seed) : stations_(demoStations()), rng_(seed) {}

// Keeps no state: the same station and time give the same place and course. A station without a
// speed or with fewer than two points stays at its first point, or at 0, 0 when it has none.
Point DemoScenario::where(const ScenarioStation& s, double now, int* course) const {
    if (course) *course = 0;
    if (s.route.size() < 2 || s.mph <= 0) return s.route.empty() ? Point{0, 0} : s.route[0];
    std::vector<double> legs;
    double total = 0;
    for (size_t i = 1; i < s.route.size(); ++i) {
        double e, n;
        offsetMiles(s.route[i - 1], s.route[i], e, n);
        legs.push_back(std::hypot(e, n));
        total += legs.back();
    }
    // A route whose points coincide has no length, and fmod by zero below would give no number.
    if (total <= 0) return s.route[0];
    // Up the route and back again, for ever.
    double d = std::fmod(s.mph * now / 3600, 2 * total);
    // On a route of 20 miles, 25 miles travelled means 15 miles from the start on the way back.
    bool back = d > total;
    if (back) d = 2 * total - d;
    // Stops at the last leg even if rounding leaves d slightly too long, so that route[i + 1]
    // exists. d ends as the distance into leg i.
    size_t i = 0;
    while (i + 1 < legs.size() && d > legs[i]) d -= legs[i++];
    Point a = s.route[i], b = s.route[i + 1];
    // A leg of no length would divide by zero; the clamp holds the point on the leg.
    double f = legs[i] > 0 ? std::clamp(d / legs[i], 0.0, 1.0) : 0;
    if (course) {
        double e, n;
        // The leg is measured in its forward direction, so both parts change sign on the way back.
        offsetMiles(a, b, e, n);
        if (back) e = -e, n = -n;
        // With east first, atan2 gives the angle clockwise from north: due east is 90, due west is
        // -90, which the next step turns into 270.
        int c = static_cast<int>(std::lround(std::atan2(e, n) * 180 / std::numbers::pi));
        // Due north is reported as 360, which leaves 0 to mean no course.
        c = (c + 360) % 360;
        *course = c == 0 ? 360 : c;
    }
    return {a.lat + (b.lat - a.lat) * f, a.lon + (b.lon - a.lon) * f};
}

std::string DemoScenario::report(const ScenarioStation& s, double now) const {
    int course = 0;
    Point p = where(s, now, &course);
    std::string pos = latText(p.lat) + s.table + lonText(p.lon) + s.symbol;
    switch (s.kind) {
        case K::Mobile: {
            int mph = static_cast<int>(std::lround(s.mph));
            return "@" + stampText(now) + "/" + pos + three(course) + "/" + three(mph) + "/" +
                   s.comment;
        }
        case K::Weather: {
            // A day's swing in temperature, a slowly veering breeze.
            double day = std::fmod(now, 86400) / 86400;
            // A number from 0 to 6 taken from the latitude. It stays the same for a station and
            // makes the weather differ between stations.
            int seed = static_cast<int>(p.lat * 1000) % 7;
            // The cosine peaks an eighth of the way into the day, so the low of 44 + seed comes
            // three hours in and the high of 72 + seed twelve hours later.
            int temp = static_cast<int>(
                std::lround(58 + seed - 14 * std::cos(2 * std::numbers::pi * (day - 0.125))));
            // The direction moves on by 23 degrees every 15 minutes and wraps at 360.
            int dir = (static_cast<int>(now / 900) * 23 + seed * 40) % 360;
            // Ranges from 3 to 14 and changes every ten minutes.
            int wind = 3 + (static_cast<int>(now / 600) + seed) % 12;
            std::string wx = three(dir) + "/" + three(wind) + "/T" + three(temp);
            // Whether the station has a comment chooses between two layouts, so the demo shows a
            // weather report with a time and one without.
            if (!s.comment.empty())
                return "@" + stampText(now) + "/" + pos + wx + "/R000_WxStn  " + s.comment;
            return "!" + pos + wx + "/D" + three(temp - 9) + "/B" + three(130 + seed) + "/WX rept";
        }
        case K::Status:
            return s.comment;
        case K::Digi:
        case K::Fixed:
            if (s.textBeforeFix) return s.comment + " !" + pos;
            return "!" + pos + s.comment;
    }
    return {};
}

Frame DemoScenario::frameFrom(const ScenarioStation& s, const std::string& info) const {
    Frame f;
    f.source = s.call;
    f.dest = s.dest;
    std::string hop;
    // The added comma closes the last hop. Empty hops are dropped, so an empty path, as the
    // digipeaters have, gives a frame that is not relayed.
    for (char c : s.path + ",") {
        if (c == ',') {
            if (!hop.empty()) f.path.push_back({hop, false});
            hop.clear();
        } else {
            hop += c;
        }
    }
    f.info = info;
    return f;
}

// Compares the whole call, suffix included: "KC3ZLA-9" is ours, "KC3ZLA" is not.
bool DemoScenario::ours(const std::string& call) const {
    return std::any_of(stations_.begin(), stations_.end(),
                       [&](const ScenarioStation& s) { return s.call == call; });
}

void DemoScenario::sendMessage(double now) {
    std::vector<const ScenarioStation*> people;
    for (const auto& s : stations_)
        if (s.kind == K::Mobile || s.kind == K::Fixed) people.push_back(&s);
    // The upper bound needs at least one person in the list, as size() - 1 would wrap round on an
    // empty one.
    std::uniform_int_distribution<size_t> pick(0, people.size() - 1);
    const ScenarioStation* from = people[pick(rng_)];
    const ScenarioStation* to = people[pick(rng_)];
    // When both draws hit the same station, this turn passes without a message and the next waits
    // for the usual gap.
    if (from == to) return;
    // Runs from 1 to 9 and then starts at 1 again; the greetings in hear share the counter.
    msgNumber_ = msgNumber_ % 9 + 1;
    std::uniform_int_distribution<size_t> text(0, std::size(kMessages) - 1);
    // The text has the form "W3ZLM    :QSL, see you at the field day site{3", with the number
    // after the brace for the acknowledgement to repeat.
    Frame f = frameFrom(
        *from, padCall(to->call) + ":" + kMessages[text(rng_)] + "{" + std::to_string(msgNumber_));
    // Due at once: tick empties the queue after calling this, so the message goes out in the same
    // tick.
    later_.push_back({now, std::move(f)});
}

void DemoScenario::sendBulletin(Channel& ch) {
    const Bulletin& b = kBulletins[bulletinIndex_];
    // Moves on before the sender is looked up, so an entry whose sender is missing cannot block
    // the others.
    bulletinIndex_ = (bulletinIndex_ + 1) % std::size(kBulletins);
    auto s = std::find_if(stations_.begin(), stations_.end(),
                          [&](const ScenarioStation& st) { return st.call == b.from; });
    if (s != stations_.end()) ch.transmit(frameFrom(*s, padCall(b.id) + ":" + b.text));
}

// The tests run in order and the first that fits ends the matter: query, message in today's form,
// addressed message, then greeting. Nothing is transmitted from here; answers wait in later_ or in
// a station's next time until a tick.
void DemoScenario::hear(const Frame& f, double now) {
    if (f.raw) return;
    std::uniform_real_distribution<double> soon(2, 12);
    std::string info = f.info;
    // The capitals serve the tests alone. Answers are built from `info`, so a message number keeps
    // its letters as sent.
    std::string up = info;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up.starts_with("?ZOLT?")) {
        // Each answers after its own random delay, as stations do, not all at once.
        std::uniform_real_distribution<double> answer(5, 65);
        // Brings a report forward and never puts one off: a station due sooner than its drawn
        // delay keeps its time.
        for (auto& s : stations_)
            if (s.answersQuery) s.next = std::min(s.next, now + answer(rng_));
        return;
    }
    // A message in today's form to one of today's stations is acknowledged in that form.
    std::string ackFrom;
    std::string todayAnswer = todayAck(info, f.source, stations_, ackFrom);
    if (!todayAnswer.empty()) {
        // Sent by the station that todayAck named in ackFrom; if the list has no such call,
        // nothing is queued.
        for (const auto& s : stations_)
            if (s.call == ackFrom) later_.push_back({now + soon(rng_), frameFrom(s, todayAnswer)});
        return;
    }
    // A message to one of ours is acknowledged; a station we do not know is greeted once.
    if (info.size() >= 10 && info[9] == ':') {
        std::string to = info.substr(0, 9);
        // With nothing but blanks, find_last_not_of gives npos; adding 1 makes 0, and the whole
        // name is erased.
        to.erase(to.find_last_not_of(' ') + 1);
        auto s = std::find_if(stations_.begin(), stations_.end(),
                              [&](const ScenarioStation& st) { return st.call == to; });
        std::string text = up.substr(10);
        // Acknowledgements and rejections get no answer. Otherwise two of these stations would
        // acknowledge each other without end.
        if (s != stations_.end() && !text.starts_with("ACK") && !text.starts_with("REJ")) {
            // Uses the last brace, so one earlier in the text does no harm, and takes at most five
            // characters after it. Without a number the answer is a bare "ack".
            size_t brace = info.rfind('{');
            std::string number = brace == std::string::npos ? "" : info.substr(brace + 1, 5);
            // Digipeated copies of the same message are acknowledged once.
            std::string key = f.source + ">" + to + "{" + number;
            // Entries are forgotten after 120 seconds, which keeps the list short and lets a
            // message sent again later be acknowledged again. A copy heard in between does not
            // extend the time.
            std::erase_if(acked_, [now](const auto& a) { return now - a.second > 120; });
            for (const auto& a : acked_)
                if (a.first == key) return;
            acked_.push_back({key, now});
            later_.push_back(
                {now + soon(rng_), frameFrom(*s, padCall(f.source) + ":ack" + number)});
        }
        // A frame with an addressee ends here even when it is for someone else, so a message alone
        // does not earn its sender a greeting.
        return;
    }
    // The scenario hears its own stations too, and they must not be welcomed as strangers.
    if (ours(f.source)) return;
    if (std::find(greeted_.begin(), greeted_.end(), f.source) != greeted_.end()) return;
    // Noted when the greeting is queued, so further frames and relayed copies heard before it goes
    // out do not queue another.
    greeted_.push_back(f.source);
    msgNumber_ = msgNumber_ % 9 + 1;
    const ScenarioStation& host = stations_[11];  // the home station near the creek
    // The welcome follows 32 to 42 seconds after the newcomer is first heard.
    later_.push_back(
        {now + 30 + soon(rng_), frameFrom(host, padCall(f.source) + ":Welcome to the bay net, 73{" +
                                                    std::to_string(msgNumber_))});
}

void DemoScenario::tick(Channel& ch, double now) {
    // The schedule is set at the first tick rather than in the constructor, because the times
    // count from the channel's clock.
    if (!started_) {
        started_ = true;
        // Everyone is heard within the first five minutes, then at their own pace.
        std::uniform_real_distribution<double> first(1, 300);
        for (auto& s : stations_) s.next = now + first(rng_);
        nextMessage_ = now + 240;
        nextQuery_ = now + 300;
        nextBulletin_ = now + 150;
    }
    // Spreads each interval by 15 percent either way, so stations do not fall into step: 180
    // seconds becomes 153 to 207.
    std::uniform_real_distribution<double> jitter(0.85, 1.15);
    for (auto& s : stations_) {
        if (s.next > now) continue;
        if (s.today != ScenarioStation::Today::None) {
            // Today's forms: a position may travel in the destination.
            int course = 0;
            Point p = where(s, now, &course);
            Frame f = frameFrom(s, "");
            // The frame is built first and its text filled in afterwards, because todayReport is
            // also given the destination.
            f.info = todayReport(s, p, course, stampText(now), now, f.dest);
            ch.transmit(f);
            s.next = now + s.interval * jitter(rng_);
            continue;
        }
        ch.transmit(frameFrom(s, report(s, now)));
        // Set after transmit, and counted from now, so reports missed during a pause are not sent
        // in a burst.
        s.next = now + s.interval * jitter(rng_);
    }
    if (nextMessage_ <= now) {
        sendMessage(now);
        std::uniform_real_distribution<double> gap(300, 600);
        nextMessage_ = now + gap(rng_);
    }
    if (nextBulletin_ <= now) {
        sendBulletin(ch);
        // With three bulletins in turn, each one returns after 27 to 36 minutes.
        std::uniform_real_distribution<double> gap(540, 720);
        nextBulletin_ = now + gap(rng_);
    }
    if (nextQuery_ <= now) {
        // The channel hands this query back to hear, which has the answering stations report
        // within 5 to 65 seconds.
        ch.transmit(frameFrom(stations_[14], "?ZOLT?"));
        nextQuery_ = now + 1800;
    }
    // Comes last, so that what was queued above for `now` does not wait for another tick.
    ch.transmitDue(later_, now);
}

double DemoScenario::nextDue() const {
    // Due at once until the first tick has set the times, which are all 0 or unset before it.
    if (!started_) return 0;
    double next = std::min({nextMessage_, nextQuery_, nextBulletin_});
    for (const auto& s : stations_) next = std::min(next, s.next);
    // The queued answers count too, or an acknowledgement would wait for the next report.
    for (const auto& l : later_) next = std::min(next, l.due);
    return next;
}

}  // namespace zolt::tncsim
