#include "map/maplist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "platform/program_exit.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {

constexpr double kDegToRad = 3.14159265358979 / 180;
// What the numbers of a map list can mean; beyond, a value is taken at the limit.
constexpr double kMaxLat = 90, kMaxLon = 180, kMaxRange = 8192, kMaxExtent = 1e6;

// The comma-separated values of a catalogue record; the last one keeps the rest of the line.
// Views into the line: a list of 150 records is read without a copy of any field.
constexpr int kRecordFields = 4;
std::array<std::string_view, kRecordFields> recordFields(std::string_view line) {
    std::array<std::string_view, kRecordFields> out;
    size_t pos = 0;
    for (auto& field : out) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos < line.size() && line[pos] == '"') {
            size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) close = line.size();
            field = line.substr(pos + 1, close - pos - 1);
            pos = line.find(',', close);
        } else {
            size_t comma = line.find(',', pos);
            field = line.substr(
                pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
            while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
            pos = comma;
        }
        if (pos == std::string_view::npos)
            pos = line.size();
        else
            ++pos;
    }
    return out;
}

// What the lines of a map list give: its default view and its records 1.. in order.
struct ListRead {
    float lat = 0, lon = 0, range = 0;
    std::vector<MapEntry> entries;
};

ListRead readList(const std::vector<std::string_view>& lines) {
    ListRead r;
    auto lineAt = [&](size_t i) -> std::string_view {
        return i < lines.size() ? lines[i] : std::string_view();
    };
    r.lat = static_cast<float>(valueWithin(lineAt(0), -kMaxLat, kMaxLat));
    r.lon = static_cast<float>(valueWithin(lineAt(1), -kMaxLon, kMaxLon));
    r.range = static_cast<float>(valueWithin(lineAt(2), 0, kMaxRange));
    size_t i = 4;
    while (i < lines.size() && rtrim(lines[i]) != "* BEGIN *") ++i;
    ++i;
    for (; i < lines.size() && r.entries.size() < 150; ++i) {
        if (lines[i].find_first_not_of(' ') == std::string_view::npos) continue;
        auto f = recordFields(lines[i]);
        // A starred record is a comment: the next record takes its place.
        if (!f[0].empty() && f[0][0] == '*') continue;
        MapEntry& e = r.entries.emplace_back();
        assignPadded(e.mapName, f[0], 12);
        e.mapLat = static_cast<float>(valueWithin(f[1], -kMaxLat, kMaxLat));
        e.mapLong = static_cast<float>(valueWithin(f[2], -kMaxLon, kMaxLon));
        e.mapExtent = static_cast<float>(valueWithin(f[3], 0, kMaxExtent));
    }
    return r;
}

// Rounds down to a power of two: 100 becomes 64. Zero, negative and NaN ranges fail the test and
// give the smallest view.
float powerOfTwoRange(float range) {
    if (!(range > 0)) return 0.125f;
    return static_cast<float>(std::pow(2.0, basicInt(std::log2(range))));
}

void endWithoutMaps(Station& s, const std::string& text) {
    auto& g = s.gfx();
    g.cls();
    g.print(text);
    // The text has to be pumped out before the throw, as nothing after it runs here.
    s.io.pump();
    throw platform::ProgramExit{1, text};
}

void clampRange(Station& s) {
    // Written as a negated comparison so that NaN is caught as well.
    if (!(s.op.viewRange >= 0.125f)) s.op.viewRange = 0.125f;
    if (s.op.viewRange > 8192) s.op.viewRange = 8192;
}

// Makes currentMap resident: the slot already holding it, else a fresh load.
void makeResident(Station& s) {
    auto& m = s.map;
    const std::string& name = m.catalog[m.currentMap].mapName;
    int found = -1;
    // Names match with their padding, since loadMap stores the catalogue's 12-character name in
    // the slot. Reusing a slot saves reading the file again.
    for (int i = 0; i < kMapSlots; ++i)
        if (!m.slots[i].slotMapName.empty() && m.slots[i].slotMapName == name) found = i;
    if (found >= 0)
        m.currentSlot = found;
    else
        loadMap(s, m.currentMap);
}

}  // namespace

void loadMapList(Station& s) {
    loadMapList(s, s.op.mapNoHome);
}

void loadMapList(Station& s, bool recentre) {
    auto& m = s.map;
    auto& g = s.gfx();
    std::string text;
    std::vector<std::string_view> lines;
    std::string name = rtrim(s.cfg.mapListName);
    bool cut = false;
    if (name.empty() || s.io.files().readLineViews(name, text, lines, &cut) != 0) {
        if (s.op.centerLat != 0 || s.op.centerLon != 0) {
            g.cls();
            g.print("FILE NOT FOUND");
            s.cfg.mapListName = "MAPLIST.ZLT";
            return;
        }
        endWithoutMaps(s, "Can't run without " + s.cfg.mapListName + " file!");
    }

    // A list read before is taken as it was read then: the list is read again at every start
    // and change of list, most often the same.
    const ListRead* read = s.io.files().memo().find<ListRead>("map list", text);
    if (!read) read = &s.io.files().memo().keep("map list", text, readList(lines));
    m.listLat = read->lat;
    m.listLon = read->lon;
    m.listRange = read->range;
    m.mapCount = static_cast<int>(read->entries.size());
    std::copy(read->entries.begin(), read->entries.end(), m.catalog.begin() + 1);
    for (int k = m.mapCount + 1; k < kMapCatalogSize; ++k) m.catalog[k] = MapEntry{};

    if (cut) {
        // A damaged list: what fits is used, and the operator told.
        showFileCut(s, name);
        pause(s, 2);
    }
    if (m.mapCount >= 149) {
        g.cls();
        g.printAt(12, 25, "Too many MAPS in MAPLIST.map file");
        g.printAt(14, 16, "Remove mapnames for maps you dont need from the file.");
        pause(s, 4);
    }
    if (recentre) {
        s.op.centerLat = s.op.cursorLat = m.listLat;
        s.op.centerLon = s.op.cursorLon = m.listLon;
        s.op.viewRange = m.listRange;
    }
    s.op.viewRange = powerOfTwoRange(s.op.viewRange);
    // View 1 is the list's default, kept a power of two like every view.
    s.cfg.savedViews[1] = MapView{m.listLat, m.listLon, powerOfTwoRange(m.listRange)};
    selectMap(s);
}

// A locked slot bypasses the choice entirely, whatever the view.
void selectMap(Station& s) {
    auto& m = s.map;
    auto& op = s.op;
    if (m.lockedSlot >= 0 && m.lockedSlot < kMapSlots) {
        m.currentSlot = m.lockedSlot;
    } else {
        m.currentMap = 1;
        double cosView = std::cos(op.centerLat * kDegToRad);
        // A map qualifies when the view, centre offset plus range, fits inside its extent both
        // ways. A degree counts 60, shrunk by the cosine for longitude: at latitude 60, 2 degrees
        // off with range 100 gives 160, which fits an extent of 200. The last match wins, so list
        // order matters, and the one before it becomes the alternate: matches 3 and 7 give current
        // 7, alternate 3. With no match, map 1 is used.
        for (int i = 1; i <= m.mapCount; ++i) {
            const MapEntry& e = m.catalog[i];
            bool across =
                std::fabs(op.centerLon - e.mapLong) * 60 * cosView + op.viewRange < e.mapExtent;
            bool upDown = std::fabs(op.centerLat - e.mapLat) * 60 + op.viewRange < e.mapExtent;
            if (across && upDown) {
                m.alternateMap = m.currentMap;
                m.currentMap = i;
            }
        }
        makeResident(s);
    }
    if (!m.mapsEverLoaded)
        endWithoutMaps(s, "Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOLT???");
    clampRange(s);
    redrawMap(s);
}

void changeMapList(Station& s) {
    std::string answer =
        askLine(s, "Current MAPLIST is " + s.cfg.mapListName + ".  Enter another extension");
    if (answer.empty() || answer.size() > 3) return;
    // The first 8 characters, as in "MAPLIST.", stay and only the extension changes; a short one
    // is padded with blanks that loadMapList trims.
    std::string name = padTo(s.cfg.mapListName, 8).substr(0, 8);
    s.cfg.mapListName = name + padTo(upper(answer), 3);
    loadMapList(s, true);
}

void alternateMapSwap(Station& s, bool overlay) {
    auto& m = s.map;
    std::swap(m.currentMap, m.alternateMap);
    // The alternate may be unset or come from a longer list, so it is checked before it is used as
    // an index.
    if (m.currentMap < 1 || m.currentMap > m.mapCount) m.currentMap = 1;
    if (m.lockedSlot < 0) makeResident(s);
    if (!m.mapsEverLoaded)
        endWithoutMaps(s, "Can't find MAPS!  Did you use PKUNZIP -d when you installed ZOLT???");
    m.overlay = overlay;
    clampRange(s);
    redrawMap(s);
}

void toggleMapLock(Station& s) {
    auto& m = s.map;
    bool locking = m.lockedSlot < 0;
    // The lock holds a slot, not a catalogue index. Releasing it changes no map by itself; the
    // next selectMap chooses again. The frame is drawn in 15 and erased with 0.
    m.lockedSlot = locking ? m.currentSlot : -1;
    s.gfx().box(1, 1, 639, static_cast<int>(336 * s.op.aspectY), locking ? 15 : 0);
}

}  // namespace zolt
