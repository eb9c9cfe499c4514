/*
 * Reads a JSON array of places, cuts their names down to short plain-ASCII labels, and picks the
 * view ranges at which each label can show without crowding others. readPlaces keeps the places
 * inside a box and turns longitudes positive west; placeLabels then shortens each name through
 * shortPlaceName and tests it with crowd against the labels already placed. Order matters: the
 * fixed labels claim their space first, then the places in the order given, so an earlier place
 * can push a later one to closer views or off the map.
 */
#include "mapgen/places.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "mapgen/labels.h"

namespace mapgen {

namespace {

// Plain letters for U+00C0..U+017F; '*' marks a sign that is dropped.
const char kLatin1[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO*OUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo*ouuuuyty";
const char kLatinA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
// 64 and 128 letters plus the closing zero, one for each code point of the two ranges. A letter
// too many or too few would shift those behind it, so it stops the build.
static_assert(sizeof kLatin1 == 65 && sizeof kLatinA == 129);

// Turns UTF-8 into plain ASCII. Control characters, commas and double quotes are dropped, as is
// any sign without an entry in the tables.
std::string toAscii(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c >= 32 && c != ',' && c != '"') out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the length of the sequence. Three- and four-byte signs are skipped
        // whole, so a curly apostrophe vanishes and its neighbours close up. A stray continuation
        // byte counts as one, so the loop still moves on.
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (len == 2 && i + 1 < s.size()) {
            // The lead byte holds the upper five bits and the next byte the lower six. The bytes
            // C3 A9 give 0xC0 + 0x29 = 0xE9, entry 41 of kLatin1, an 'e'.
            const unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            char plain = '*';
            if (cp >= 0xC0 && cp < 0x100) plain = kLatin1[cp - 0xC0];
            if (cp >= 0x100 && cp < 0x180) plain = kLatinA[cp - 0x100];
            if (plain != '*') out += plain;
        }
        i += len;
    }
    return out;
}

// Splits at blanks. Runs of blanks leave no empty words, which joined relies on when it looks at
// x[0].
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> w;
    std::string cur;
    for (char c : s) {
        if (c == ' ') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
}

// With blanks false, words that start with a capital are run together and others keep their blank:
// "Glen Burnie" becomes "GlenBurnie", but "Area 51" stays, because a digit is not upper case.
std::string joined(const std::vector<std::string>& w, bool blanks) {
    std::string s;
    for (const auto& x : w) {
        if (!s.empty() && (blanks || !std::isupper(static_cast<unsigned char>(x[0])))) s += ' ';
        s += x;
    }
    return s;
}

// Matched against whole words in this exact spelling. No short form is also a long form in the
// table; keep it so, because the search goes on after a match and could shorten a word twice.
const std::pair<const char*, const char*> kShortWords[] = {
    {"Saint", "St"},     {"Sainte", "Ste"},   {"Fort", "Ft"},      {"Mount", "Mt"},
    {"Mountain", "Mtn"}, {"North", "N"},      {"South", "S"},      {"East", "E"},
    {"West", "W"},       {"Northeast", "NE"}, {"Northwest", "NW"}, {"Southeast", "SE"},
    {"Southwest", "SW"}, {"Park", "Pk"},      {"Heights", "Hts"},  {"Beach", "Bch"},
    {"Village", "Vlg"},  {"Center", "Ctr"},   {"Centre", "Ctr"},   {"Point", "Pt"},
    {"Harbor", "Hbr"},   {"Harbour", "Hbr"},  {"Springs", "Spgs"}, {"Station", "Sta"},
    {"Junction", "Jct"}, {"Island", "Isl"},   {"Islands", "Isls"}, {"Lake", "Lk"},
    {"Valley", "Vly"},   {"Hills", "Hls"},    {"Estates", "Est"},  {"Township", "Twp"},
    {"Gardens", "Gdns"}, {"Manor", "Mnr"},    {"Landing", "Lndg"}, {"Shores", "Shrs"},
    {"Creek", "Cr"},     {"Grove", "Grv"},    {"Meadows", "Mdws"}, {"Terrace", "Ter"},
    {"Greater", "Gr"},   {"Upper", "Up"},     {"Lower", "Lo"},     {"Forest", "For"},
    {"Bridge", "Br"},    {"Crossing", "Xing"}};

double pixelsPerDegreeLat(double range) {
    return 10000 / range;
}

// A label that holds space on the screen. It shows at view ranges up to maxRange; 0 means no range
// has been found yet.
struct Placed {
    std::string text;
    double lat, lonW, maxRange;
};

// Drops a leading '$' and the two characters behind it, so "$/BAnnapolis" counts as the 9 letters
// that are seen.
std::string visibleText(const std::string& name) {
    return !name.empty() && name[0] == '$' && name.size() >= 3 ? name.substr(3) : name;
}

std::string folded(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether two labels' boxes (text ending at the point, a row high, the symbol's dot beside
// it) meet on the screen at this view range.
bool crowd(const Placed& a, const Placed& b, double range, double cosLat) {
    // At range 16 a degree of latitude is 625 pixels. With 9 letters in a and 6 in b, the boxes
    // reach 76 and 52 pixels left of their points, so they are apart sideways when dx is at least
    // 64 or at most -88. Points 0.03 degrees apart in latitude are 18.75 pixels apart, enough by
    // height alone; 0.02 degrees gives 12.5, which is not.
    const double ppd = pixelsPerDegreeLat(range);
    const double dx = (b.lonW - a.lonW) * -ppd * kPixelAspect * cosLat;  // east is +x
    const double dy = (a.lat - b.lat) * ppd;
    const double aw = 8.0 * a.text.size() + 4, bw = 8.0 * b.text.size() + 4;
    // a spans [-aw, 4], b spans [dx - bw, dx + 4].
    // A character's width between them, so that two names never read as one.
    const bool apartX = dx - bw >= 4 + 8 || dx + 4 <= -aw - 8;
    const bool apartY = std::abs(dy) >= 14 + 2;
    return !(apartX || apartY);
}

}  // namespace

std::vector<Place> readPlaces(const std::string& jsonText, const Rect& box) {
    std::vector<Place> out;
    // Parsing without exceptions: malformed text gives a discarded value, which is not an array,
    // so the result is an empty list and no error.
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (!doc.is_array()) return out;
    // Coordinates may be JSON numbers or numbers written as strings. A string must be a number to
    // its end, and infinities and NaN are refused.
    auto number = [](const nlohmann::json& v, double& d) {
        if (v.is_number()) {
            d = v.get<double>();
            return std::isfinite(d);
        }
        if (!v.is_string()) return false;
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        return end != s.c_str() && *end == 0 && std::isfinite(d);
    };
    for (const auto& e : doc) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        double lat = 0, lng = 0;
        if (!e.contains("lat") || !e.contains("lng") || !number(e["lat"], lat) ||
            !number(e["lng"], lng))
            continue;
        if (lat < -90 || lat > 90 || lng < -180 || lng > 180) continue;
        double x = lng;
        // A box that crosses the 180th meridian runs past 180, so places on its far side are moved
        // up a turn for the test: with xmin at 179, -179.5 becomes 180.5. The stored longitude
        // still comes from lng.
        if (x < box.xmin) x += 360;
        if (!box.contains({x, lat})) continue;
        out.push_back({e["name"].get<std::string>(), lat, -lng});
    }
    return out;
}

// Shortens in steps, each harsher than the last, and each taken only while the name is still too
// long. The result is at most width characters, or empty when no letter is left.
std::string shortPlaceName(const std::string& utf8, size_t width) {
    std::vector<std::string> w = words(toAscii(utf8));
    // "City of Sammamish" is Sammamish on a map.
    if (w.size() > 2 && (w[0] == "City" || w[0] == "Town" || w[0] == "Village") && w[1] == "of")
        w.erase(w.begin(), w.begin() + 2);
    std::string s = joined(w, true);
    // Words are shortened one at a time, until the name fits.
    for (auto& x : w) {
        // Tested before each word, so later words stay whole once the name fits. At width 12,
        // "North Beach Park" becomes "N Beach Park", exactly 12, and Beach and Park are left
        // alone.
        if (s.size() <= width) break;
        for (const auto& [longer, shorter] : kShortWords)
            if (x == longer) x = shorter;
        s = joined(w, true);
    }
    if (s.size() > width) {
        // Small words go, hyphenated ones too ("Selby-on-the-Bay": Selby Bay).
        std::vector<std::string> parts, kept;
        for (const auto& x : w) {
            std::string cur;
            for (char c : x + '-') {
                if (c == '-') {
                    if (!cur.empty()) parts.push_back(cur);
                    cur.clear();
                } else {
                    cur += c;
                }
            }
        }
        for (const auto& x : parts)
            if (std::isupper(static_cast<unsigned char>(x[0])) ||
                std::isdigit(static_cast<unsigned char>(x[0])))
                kept.push_back(x);
        // A name without any capital or digit at the start of a part would lose everything, so it
        // keeps its words.
        if (!kept.empty()) w = kept;
        s = joined(w, true);
    }
    if (s.size() > width) s = joined(w, false);
    if (s.size() > width) s = s.substr(0, width);
    while (!s.empty() && (s.back() == ' ' || s.back() == '-')) s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\'' || s.front() == '-'))
        s.erase(s.begin());
    // The text is ASCII by now, so isalpha never gets a negative value.
    if (std::none_of(s.begin(), s.end(), [](char c) { return std::isalpha(c); })) return "";
    return s;
}

std::vector<Label> placeLabels(const std::vector<Place>& places, const std::vector<Label>& fixed,
                               double largest, double smallest) {
    std::vector<Placed> placed;
    for (const auto& l : fixed) placed.push_back({visibleText(l.name), l.lat, l.lonW, l.maxRange});
    std::vector<Label> out;
    for (const auto& p : places) {
        // Three characters are held back for the "$/B" put in front below.
        const std::string text = shortPlaceName(p.name, kMaxLabelName - 3);
        if (text.empty()) continue;
        const std::string key = folded(text);
        // The floor keeps the east-west scale from shrinking to nothing near the poles.
        const double cosLat = std::max(std::cos(p.lat * M_PI / 180), 0.15);
        // The same name near by is the same place, whatever the other table calls it.
        bool known = false;
        for (const auto& q : placed) {
            const std::string other = folded(q.text);
            // At most the first five letters or digits are compared, and at least three are
            // needed, so "Annapolis" matches a nearby "Annap". Nearby means within 0.05 degrees
            // each way, with longitude scaled by the latitude.
            const size_t n = std::min({key.size(), other.size(), size_t{5}});
            if (n >= 3 && key.compare(0, n, other, 0, n) == 0 && std::abs(q.lat - p.lat) < 0.05 &&
                std::abs(q.lonW - p.lonW) * cosLat < 0.05)
                known = true;
        }
        if (known) continue;
        Placed cand{text, p.lat, p.lonW, 0};
        // Tries ranges from the largest down by halves and takes the first that is clear there and
        // at every smaller one. With ranges 32 to 2 and a neighbour shown up to 8 that crowds at 8
        // but not at 4, the tries at 32, 16 and 8 fail and 4 is taken. smallest must be above
        // zero, or halving would never get below it.
        for (double r = largest; r >= smallest && cand.maxRange == 0; r /= 2) {
            bool clear = true;
            for (double at = r; at >= smallest && clear; at /= 2)
                for (const auto& q : placed)
                    if (q.maxRange >= at && crowd(cand, q, at, cosLat)) {
                        clear = false;
                        break;
                    }
            if (clear) cand.maxRange = r;
        }
        // A place that fits nowhere is not added to placed, so it takes no room from later ones.
        if (cand.maxRange == 0) continue;
        placed.push_back(cand);
        Label l{"$/B" + text, std::round(p.lat * 10000) / 10000, std::round(p.lonW * 10000) / 10000,
                cand.maxRange};
        if (labelNameProblem(l.name).empty()) out.push_back(l);
    }
    // Labels seen from farthest out come first, and equal ranges keep the order of the places.
    std::stable_sort(out.begin(), out.end(),
                     [](const Label& a, const Label& b) { return a.maxRange > b.maxRange; });
    return out;
}

}  // namespace mapgen
