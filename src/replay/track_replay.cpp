/*
 * Plays recorded position reports back on the map, one record per pass, from the track memory or
 * the lines of a chosen file. Both sources go through one loop, which picks the next record,
 * filters it by callsign, plots it, handles at most one key and then waits. The loop and the key
 * handler share the replay state in the station: filter, pause flag, delay and running flag. Dead
 * reckoning is switched off while plotting and put back at the end.
 */
#include "replay/track_replay.h"

#include <algorithm>

#include "forms/text.h"
#include "lists/station_select.h"
#include "map/map_keys.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "map/projection.h"
#include "objects/grid_locator.h"
#include "platform/keyboard.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {

const char* const kHelp[] = {
    "Track history files are automatically saved when ever a system save (ctrl-S)",
    "is performed, or periodically whenever 100 position reports have been logged.",
    "Track history files are named TKddhhmm.HST where ddhhmm is the day, hour and",
    "minute that the file was saved. If several files result from one event, they",
    "can be concatenated together using any editor and renamed for easy recall.",
    "",
    "The following TRACK HISTORY files are in this directory:",
    "",
};

// The map wanted for the view could not be read: another one stands in for it.
bool mapMissing(const Station& s) {
    // A locked slot is not reported as missing. Otherwise the name of the map loaded in the
    // current slot is compared with the catalogue entry wanted, both indexes being clamped to stay
    // inside their tables.
    const auto& m = s.map;
    if (m.lockedSlot >= 0) return false;
    int slot = std::clamp(m.currentSlot, 0, kMapSlots - 1);
    int entry = std::clamp(m.currentMap, 0, kMapCatalogSize - 1);
    return m.slots[slot].slotMapName != m.catalog[entry].mapName;
}

bool isZoomKey(const std::string& key) {
    namespace scan = platform::scan;
    // Extended keys arrive as two characters, a zero and then the scan code. The code is read as
    // unsigned so that values above 127 compare correctly.
    if (key.size() != 2 || key[0] != '\0') return false;
    int code = static_cast<unsigned char>(key[1]);
    return code == scan::PgUp || code == scan::PgDn || code == scan::CtrlPgUp ||
           code == scan::CtrlPgDn || code == scan::Home;
}

// Row and column count from 1 and a character cell is 8 pixels wide. Column 51 with 27 characters
// gives x from 400 to 615; the right edge is held to 639, the last pixel.
void frameText(Station& s, int row, int col, int count, int colour) {
    int h = s.gfx().cellHeight();
    s.gfx().box((col - 1) * 8, (row - 1) * h, std::min(639, (col - 1 + count) * 8 - 1), row * h - 1,
                colour);
}

void banners(Station& s) {
    auto& g = s.gfx();
    // Padded over the pause notice, which is two characters longer.
    g.printAt(1, 51, padTo(" **** REPLAYING TRACKS *** ", 29));
    frameText(s, 1, 51, 27, 11);
    g.printAt(24, 1, " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Slow, Fast, Pause, Quit ");
    frameText(s, 24, 1, 80, 14);
}

// The next record to show; false when the source is used up.
bool nextRecord(Station& s, const std::vector<std::string>* file, size_t& fileLine,
                std::string& record) {
    if (file) {
        if (fileLine >= file->size()) return false;
        record = (*file)[fileLine++];
        return true;
    }
    auto& r = s.replay;
    // replayIndex is stepped before the read, so a replay that starts from 0 shows entry 1 first.
    // trackCount is itself the last index used, and the table size caps it; an empty table gives
    // -1 and ends the replay at once.
    int last = std::min(s.tab.trackCount, static_cast<int>(s.tab.TrackHistory.size()) - 1);
    if (r.replayIndex + 1 > last) return false;
    record = rtrim(s.tab.TrackHistory[++r.replayIndex]);
    return true;
}

void run(Station& s, const std::vector<std::string>* file) {
    auto& r = s.replay;
    auto& op = s.op;
    auto& g = s.gfx();
    const bool deadReckoning = s.sw.deadReckoning;
    r.filter = upper(askLine(s, "Enter one callsign to AUTOTRACK, or hit ENTER to see all", 9));
    selectMap(s);
    r.replayIndex = 0;
    r.replayPaused = false;
    r.replayDelay = 0.4;
    r.running = true;
    // An empty key matches no command, so this only draws the banners.
    replayCommand(s, "");
    size_t fileLine = 0;
    std::string record;
    // While paused no new record is fetched: the last one is plotted again on each pass, which
    // keeps the keys working.
    while (r.running) {
        if (mapMissing(s)) g.printAt(15, 40, "MAP not FOUND!");
        if (r.replayPaused)
            g.printAt(1, 51, " PAUSE!  Hit (P) to continue ");
        else if (!nextRecord(s, file, fileLine, record))
            break;
        // Compares only as many characters as were typed, so "AB" matches all calls starting with
        // AB and an empty filter matches every record. Skipped records cost no delay, but no key
        // is read for them either.
        if (upper(left(record, static_cast<int>(r.filter.size()))) != r.filter) continue;
        const std::string line = padTo(record, kPositLen);
        PositFields f = decodePosit(line);
        // A one-letter filter still selects records but does not make the map follow them. The
        // banners are drawn again after the map has been selected anew.
        if (r.filter.size() > 1 && followTracked(s, true, f.lat, f.lon)) {
            selectMap(s);
            banners(s);
        }
        // After any redraw, so that the record stays readable.
        g.printAt(25, 1, padTo(record, 79));
        s.sw.deadReckoning = false;
        plotStation(s, line, false, false, false);
        std::string key = s.io.keys().read();
        if (!key.empty()) {
            // Only single characters are folded: the scan code of an extended key may equal a
            // lower-case letter and would be changed into another key.
            if (key.size() == 1) key = upper(key);
            // The cursor goes to the record's position first, so that the zoom and grid commands
            // start from there.
            op.cursorLat = static_cast<float>(f.lat);
            op.cursorLon = static_cast<float>(f.lon);
            if (isZoomKey(key)) mapKey(s, key);
            if (key == " ") redrawMap(s);
            // Comes after any zoom or redraw, because it ends by drawing the banners over the new
            // picture.
            replayCommand(s, key);
        }
        pause(s, r.replayDelay);
    }
    // Needed when the records ran out, as that leaves the loop with the flag still set.
    r.running = false;
    int h = g.cellHeight();
    g.printAt(24, 1, spaces(79));
    g.box(0, 22 * h, 639, 24 * h - 1, 14);
    op.cursorLat = op.centerLat;
    op.cursorLon = op.centerLon;
    drawCursor(s);
    s.sw.deadReckoning = deadReckoning;
    // The periodic job runs at the next pass of the main loop.
    s.tm.periodicJobTime = s.now() - 10;
}

}  // namespace

std::string trackFileName(std::string_view typed) {
    std::string name(typed);
    // The search starts at the second character so that the dot of a path such as ".\TK051230" is
    // not taken for an extension. That name becomes ".\TK051230.HST", while plain "TK051230"
    // becomes "HSTS\TK051230.HST".
    if (find(name, '.', 2) == 0) name += ".HST";
    bool ownFolder = left(name, 1) == "\\" || left(name, 1) == "." || mid(name, 2, 1) == ":";
    return ownFolder ? name : "HSTS\\" + name;
}

void chooseTrackFile(Station& s) {
    auto& g = s.gfx();
    s.replay.replaySource = "F";
    g.cls();
    s.traffic.trafficShown = false;
    int row = 1;
    for (const char* line : kHelp) g.printAt(row++, 1, line);
    auto names = s.io.files().list("HSTS\\*.hst");
    // Five names to a row, at columns 1, 17, 33, 49 and 65. The help text fills rows 1 to 8, so
    // rows 9 to 22 hold at most 70 names and further ones are not shown.
    for (size_t i = 0; i < names.size() && row < 23; ++i) {
        g.printAt(row, 1 + static_cast<int>(i % 5) * 16, names[i]);
        if (i % 5 == 4) ++row;
    }
    // Nothing typed names ".HST", which is no file: the operator sees the error.
    std::string typed = trim(askLine(s, "Enter Filename desired", 64));
    s.op.fileName = trackFileName(typed);
    s.op.currentScreen = "none";
    std::vector<std::string> lines;
    if (s.io.files().readLines(s.op.fileName, lines) != 0) {
        promptRow(s);
        g.print("FILE ERROR!");
        return;
    }
    replayTracks(s, lines);
}

void replayTracks(Station& s) {
    s.replay.replaySource.clear();
    run(s, nullptr);
}

// Leaves replaySource alone: chooseTrackFile has already set it to "F".
void replayTracks(Station& s, const std::vector<std::string>& fileLines) {
    run(s, &fileLines);
}

void replayCommand(Station& s, std::string_view key) {
    auto& r = s.replay;
    if (key == "C")
        s.map.showCalls = !s.map.showCalls;
    else if (key == "F")
        r.replayDelay = 0.1;
    else if (key == "S")
        r.replayDelay = 0.4;
    else if (key == "P")
        r.replayPaused = !r.replayPaused;
    else if (key == "G")
        cursorLocator(s);
    else if (key == "Q")
        r.running = false;
    // On resuming, this overwrites the pause notice. On pausing, the loop prints the notice over
    // the banner in its next pass.
    banners(s);
}

}  // namespace zolt
