/*
 * Fills the position and latest lists from two fixed-column text files. loadNwsSites adds the
 * sites inside a window around the cursor, each with "_" in column 44. loadNwsData adds no
 * entries: it looks up existing ones by their first four characters and writes time and weather
 * into them, so the sites are loaded first. Both read the whole file before touching the lists,
 * and blank their row 25 notice when done.
 */
#include "weather/nws.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/error_trap.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

bool readFile(Station& s, const std::string& name, std::vector<std::string>& lines) {
    s.op.fileName = name;
    s.op.errNum = 0;
    int st = s.io.files().readLines(name, lines);
    if (st == 0) return true;
    // A device error is reported as a missing file; other statuses keep their own number.
    trapError(s, st == platform::kFileDeviceIo ? err::kFileNotFound : st);
    return false;
}

void rowNotice(Station& s, const std::string& text) {
    s.gfx().printAt(25, 1, text);
    frameRow(s, 25, 9);
}

// Digits with leading blanks allowed: the position fields of the site file.
bool numberField(std::string_view t) {
    std::string v = trim(t);
    return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
}

// The next PositList entry for a site, or the last one again when the list is full.
int siteEntry(Station& s) {
    if (s.tab.positCount < kMaxStations) addPosit(s, "");
    // Never 0: slot 0 is the own station's line, which a site must not overwrite.
    return std::max(s.tab.positCount, 1);
}
int siteLatestEntry(Station& s) {
    if (s.tab.latestCount < kMaxStations) addLatest(s, "");
    return std::max(s.tab.latestCount, 1);
}

// The observation's fields, as the weather columns from 45 on.
std::string observationText(std::string_view line) {
    // 36 characters, exactly columns 45 to 80. Beginning with "NWS", it makes showWeatherLine take
    // its branch without wind and temperature.
    const std::string garbled = "NWS Wx garbled..." + spaces(19);
    std::string_view obs = colsFrom(line, 13);
    // find counts from 1 and gives 0 for no match, so a missing slash leaves p3 at 0 and the line
    // counts as garbled.
    int p1 = find(obs, '/'), p2 = p1 ? find(obs, '/', p1 + 1) : 0,
        p3 = p2 ? find(obs, '/', p2 + 1) : 0;
    if (p3 == 0) return garbled;
    // "CLR/72/65/1808/992" gives "180/008/T072/D065/B992/NWS data": the direction is in tens of
    // degrees, and the character between speed and pressure is skipped.
    auto three = [](std::string_view t) { return std::string(right("000" + std::string(t), 3)); };
    std::string temp = "/T" + three(cols(obs, p1 + 1, p2 - 1));
    std::string dew = "/D" + three(cols(obs, p2 + 1, p3 - 1));
    std::string dir = std::string(mid(obs, p3 + 1, 2)) + "0";
    std::string speed = "0" + std::string(mid(obs, p3 + 3, 2));
    std::string pressure = "/B" + std::string(mid(obs, p3 + 6, 3));
    // Comparing text works as numbers here because the fields are zero-filled to equal width:
    // "/T072" sorts below "/T130".
    if (dew > "/D130" || temp > "/T130" || dir > "360") return garbled;
    return std::string(left(dir + "/" + speed + temp + dew + pressure + "/NWS data", 33));
}

}  // namespace

bool loadNwsSites(Station& s, const std::string& fileName) {
    std::vector<std::string> lines;
    if (!readFile(s, fileName, lines)) return false;
    rowNotice(s, "Loading P-List with POSITIONS of all NWS stations in range...                  ");
    auto& op = s.op;
    // The clamped range stays in force after the load; wxMenu compares it with the earlier one to
    // decide whether to select a map again.
    op.viewRange = std::clamp(op.viewRange, 32.0f, 256.0f);
    float range = op.viewRange;
    // Dividing by the cosine widens the window in longitude: at 60 degrees north a range of 60
    // reaches 1 degree north and south but 2 degrees east and west.
    double cosLat = s.map.cosLat > 0.01 ? s.map.cosLat : std::cos(op.cursorLat * M_PI / 180);
    // Bounds in hundredths of degrees, compared with the file's degrees and minutes.
    double latHi = basicInt((op.cursorLat + range / 60.0) * 100);
    double latLo = basicInt((op.cursorLat - range / 60.0) * 100);
    double lonHi = basicInt((op.cursorLon + range / (60.0 * cosLat)) * 100);
    double lonLo = basicInt((op.cursorLon - range / (60.0 * cosLat)) * 100);
    for (const auto& line : lines) {
        std::string_view latText = cols(line, 8, 11), lonText = cols(line, 13, 17);
        if (!numberField(latText) || !numberField(lonText)) continue;
        double lat = valueOf(latText), lon = valueOf(lonText);
        if (!(lat > latLo && lat < latHi && lon > lonLo && lon < lonHi)) continue;
        std::string place = rtrim(colsFrom(line, 20));
        // The head fills columns 1 to 25, which puts the latitude at 26, the longitude at 35, "_"
        // at 44 and "NWS in " at 45. loadNwsData and the weather display rely on these columns.
        std::string head = padTo(cols(line, 1, 5), 5) + spaces(5) + padTo(op.rxStamp, 7) + "*" +
                           op.dayHourMin + "/";
        std::string entry = padTo(head, 25) + zeroPad(static_cast<long>(lat), 4) + ".  N/" +
                            zeroPad(static_cast<long>(lon), 5) + ".  W_NWS in " + place;
        s.tab.PositList.set(static_cast<size_t>(siteEntry(s)), padTo(entry, kPositLen));
        s.tab.LatestList.set(static_cast<size_t>(siteLatestEntry(s)),
                             padTo(std::string(left(entry, 25)) + place, kLatestLen));
    }
    s.gfx().printAt(25, 1, spaces(80));
    return true;
}

bool loadNwsData(Station& s, const std::string& fileName) {
    std::vector<std::string> lines;
    if (!readFile(s, fileName, lines)) return false;
    rowNotice(s, "Parsing NWS data for all stations in P-List...                                 ");
    auto& t = s.tab;
    // Skips to the first entry with weather. With none, first ends past positCount and no line of
    // the file finds a match.
    int first = 0;
    while (first <= t.positCount && mid(t.PositList.line(first), 44, 1) != "_") ++first;
    for (const auto& line : lines) {
        std::string_view id = left(line, 4);
        if (id.size() < 4) continue;
        int j = first;
        while (j <= t.positCount && left(t.PositList.line(j), 4) != id) ++j;
        if (j > t.positCount) continue;
        t.PositList.edit(static_cast<size_t>(j), [&](std::string& entry) {
            // Only the last four of the six time columns change; the two before them stay.
            putField(entry, 21, 24, cols(line, 8, 11));
            putField(entry, 45, 80, observationText(line));
        });
        // Fetched after the edit, so the latest list receives the new time.
        const std::string& entry = t.PositList.line(static_cast<size_t>(j));
        // Starts at 1 to leave the own beacon in slot 0 alone, and updates every entry with this
        // id, not just the first.
        for (int i = 1; i <= t.latestCount; ++i) {
            if (left(t.LatestList.line(i), 4) != id) continue;
            t.LatestList.edit(i, [&](std::string& latest) {
                putField(latest, 26, kLatestLen,
                         std::string(cols(line, 5, 7)) + std::string(colsFrom(line, 13)));
                putField(latest, 21, 24, cols(entry, 21, 24));
            });
        }
    }
    s.gfx().printAt(25, 1, spaces(80));
    return true;
}

}  // namespace zolt
