/*
 * Turns a typed answer into something to show: a station matched by the beginning of its call, or
 * a map centre taken from a grid square. An answer starting with "[" goes through findGrid and
 * locatorCentre, which set the map centre in s.op; other answers are looked up in LatestList and
 * PositList, and op.currentScreen decides which hit is used. Page starts, screen name and map
 * centre are changed here directly, while the FindResult tells the caller what to show.
 */
#include "help/find_station.h"

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

bool between(char c, char first, char last) {
    return c >= first && c <= last;
}

// The last entry 1..count of a table whose line begins with the text; -1 when none.
template <typename Lines>
int lastMatch(const Lines& lines, int count, const std::string& text) {
    // The text must be upper case already, since only the table line is folded. An empty text
    // matches each entry looked at, so the highest one is returned.
    int n = static_cast<int>(text.size());
    int found = -1;
    for (int i = 1; i <= std::min(count, static_cast<int>(lines.size()) - 1); ++i)
        if (upper(left(lines[static_cast<size_t>(i)], n)) == text) found = i;
    return found;
}

FindResult findGrid(Station& s, const std::string& answer) {
    FindResult r;
    // The bracket counts: "[FM" has three characters and ends here with code 0 and no message.
    if (answer.size() <= 3) return r;
    // Takes up to six characters after the bracket, then cuts at a closing one: "[FM18]" gives
    // "FM18]", then "FM18".
    std::string square = std::string(mid(answer, 2, 6));
    if (size_t close = square.find(']'); close != std::string::npos) square.resize(close);
    float lat = 0, lon = 0;
    if (!locatorCentre(square, lat, lon)) {
        promptRow(s);
        s.gfx().print("GRIDSQUARE " + answer + " NOT VALID!");
        s.tone(800, 4);
        return r;
    }
    auto& op = s.op;
    op.centerLat = lat;
    op.centerLon = lon;
    if (op.viewRange < 128) op.viewRange = 64;
    if (op.viewRange > 512) op.viewRange = 512;
    r.code = 4;
    return r;
}

}  // namespace

bool locatorCentre(std::string_view loc, float& lat, float& lon) {
    std::string t = upper(loc);
    if (t.size() != 4 && t.size() != 6) return false;
    if (!between(t[0], 'A', 'R') || !between(t[1], 'A', 'R') || !between(t[2], '0', '9') ||
        !between(t[3], '0', '9'))
        return false;
    // West and south edges of the field and square; longitudes are WEST positive.
    double west = 180 - 20 * (t[0] - 'A') - 2 * (t[2] - '0');
    double south = -90 + 10 * (t[1] - 'A') + (t[3] - '0');
    double width = 2, height = 1;
    if (t.size() == 6) {
        if (!between(t[4], 'A', 'X') || !between(t[5], 'A', 'X')) return false;
        west -= (t[4] - 'A') * 5.0 / 60;
        south += (t[5] - 'A') * 2.5 / 60;
        width = 5.0 / 60;
        height = 2.5 / 60;
    }
    // "FM18" has its west edge at 180 - 100 - 2 = 78 and its south edge at -90 + 120 + 8 = 38, so
    // its centre is 38.5 north, 77 west.
    lat = static_cast<float>(south + height / 2);
    lon = static_cast<float>(west - width / 2);
    return true;
}

FindResult findStation(Station& s) {
    return findStation(s, askLine(s, "Enter CALLSIGN or [GridSquare"));
}

FindResult findStation(Station& s, std::string_view typed) {
    std::string answer = upper(typed);
    if (left(answer, 1) == "[") return findGrid(s, answer);

    FindResult r;
    int lm = lastMatch(s.tab.LatestList, s.tab.latestCount, answer);
    int pm = lastMatch(s.tab.PositList, s.tab.positCount, answer);
    if (lm == -1 && pm == -1) {
        promptRow(s);
        s.gfx().print("STATION " + answer + " NOT FOUND!");
        s.tone(800, 4);
        return r;
    }
    std::string& cur = s.op.currentScreen;
    // At most three turns: any screen, then LATEST, then POSITIONS.
    for (int turn = 0; turn < 3 && r.code == 0; ++turn) {
        // Since one of the two matches exists, leaving POSITIONS without pm means that lm is
        // valid.
        if (cur == "POSITS" && pm == -1) cur = "LTST";
        if (left(cur, 1) == "L") {
            if (lm == -1) {
                cur = "POSITS";
            } else {
                // Pages start at multiples of 16: entry 37 gives first 32 and row 37 - 32 + 5 =
                // 10.
                s.screens.latest.first = 16 * static_cast<int>(basicInt(lm / 16.0));
                r = {1, lm - s.screens.latest.first + 5, lm};
            }
        }
        if (r.code == 0 && cur == "POSITS") {
            s.screens.posits.first = 16 * static_cast<int>(basicInt(pm / 16.0));
            r = {2, pm - s.screens.posits.first + 5, pm};
        }
        // On the map the station is shown there; one heard but never placed is shown on the
        // LATEST page instead.
        if (r.code == 0 && cur == "MAP" && pm != -1) {
            s.op.lastKey = " ";
            r = {3, 4, pm};
        }
        if (r.code == 0) cur = "LTST";
    }
    if (r.row > 24 || r.row < 4) r.row = 4;
    return r;
}

}  // namespace zolt
