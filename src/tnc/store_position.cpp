// Storing a position line: the filter, the track memory and the display.
#include <cmath>
#include <cstring>

#include "files/logs.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/station_select.h"
#include "map/maplist.h"
#include "map/plot.h"
#include "map/projection.h"
#include "sensors/streets.h"
#include "station/station.h"
#include "tnc/positions.h"

namespace zolt {

namespace {
constexpr Field kLat{26, 32};      // DDMM.mm
constexpr Field kLon{35, 42};      // DDDMM.mm
constexpr Field kChecked{18, 43};  // a "%" or "&" here is a corrupt report

bool corruptMark(std::string_view checked) {
    // One memchr for each mark: find_first_of calls it once for every character.
    if (checked.empty()) return false;
    return std::memchr(checked.data(), '%', checked.size()) ||
           std::memchr(checked.data(), '&', checked.size());
}
}  // namespace

void keepTrack(Station& s, const std::string& line) {
    auto& t = s.tab;
    if (t.trackCount >= kTrackFlushAt) flushTrackHistory(s);
    if (t.trackCount >= kTrackFlushAt) {
        // The flush could not make room: the oldest line gives way.
        // Moved, not copied: the last slot is written next.
        rotateLinesDown(t.TrackHistory, 1, t.trackCount);
        t.trackCount--;
    }
    if (t.trackCount < 0) t.trackCount = 0;
    t.TrackHistory[++t.trackCount] = line;
}

void showStoredPosition(Station& s, int i) {
    const std::string& line = s.tab.PositList.line(i);
    if (s.op.currentScreen != "MAP") {
        showListLine(s, line, "Pos", s.screens.posits.first);
        return;
    }
    const PositFields& f = positNumbers(s.tab, i);
    // The redraw plots every station, this one included.
    if (followTracked(s, false, f.lat, f.lon))
        selectMap(s);
    else
        plotStation(s, line, s.tab.positMarked[i] != 0, false, true);
}

namespace {
// The position filter's threshold, and whether the symbol always counts as moved.
double moveThreshold(const Station& s) {
    return s.sw.fineFilter ? 0.005 : 0.04;
}
bool alwaysMoves(const Station& s, char symbol) {
    return s.sw.fineFilter && (symbol == '_' || symbol == '\\');
}
}  // namespace

bool positionMoved(const Station& s, const std::string& line, const std::string& old) {
    double threshold = moveThreshold(s);
    std::string_view symbol = mid(line, 44, 1);
    if (!symbol.empty() && alwaysMoves(s, symbol[0])) return true;
    return std::fabs(valueOf(kLat.of(line)) - valueOf(kLat.of(old))) > threshold ||
           std::fabs(valueOf(kLon.of(line)) - valueOf(kLon.of(old))) > threshold;
}

void storePosition(Station& s) {
    int i = s.op.positIndex;
    // A GPS fix held back for its course and speed gives way to a newer line of its own
    // station only; another station's report in between must not lose it.
    if (s.sensors.heldFixIndex < 0 || s.sensors.heldFixIndex == i) {
        s.tm.fixPendingTime = 0;
        s.sensors.heldFixIndex = -1;
    }
    if (i < 0 || i >= static_cast<int>(s.tab.PositList.size())) return;
    // Read as the padded line would be (padding adds only spaces, past column 80 nothing is
    // read), and written padded straight into its table line.
    const std::string& line = s.tnc.pendingPositLine;
    if (corruptMark(kChecked.of(line))) {
        if (i == s.op.alarmIndex && positionMoved(s, line, s.tab.PositList.line(i)))
            s.op.alarmFired = true;
        return;
    }
    // The filter compares the numbers kept beside the old line with those of the new one,
    // which are read once, as the line is stored.
    const PositNumbers& was = positNumbers(s.tab, i);
    const double oldLat = was.latText, oldLon = was.lonText;
    s.tab.PositList.edit(i, [&](std::string& l) { assignPadded(l, line, kPositLen); });
    notePositLine(s.tab, i);
    const PositNumbers& now = keptPositNumbers(s.tab, i);
    double threshold = moveThreshold(s);
    bool moved = alwaysMoves(s, now.symbol) || std::fabs(now.latText - oldLat) > threshold ||
                 std::fabs(now.lonText - oldLon) > threshold;
    if (moved && i == s.op.alarmIndex) s.op.alarmFired = true;
    if (moved) keepTrack(s, s.tab.PositList.line(i));
    showStoredPosition(s, i);
    if (s.cfg.streetsOut) {
        writeStreetsFile(s);
        s.tm.auxReadTime = s.now();
    }
}

}  // namespace zolt
