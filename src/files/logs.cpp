#include "files/logs.h"

#include <algorithm>

#include "files/backup.h"
#include "files/save_failure.h"
#include "forms/clock_text.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "station/error_trap.h"
#include "station/station.h"
#include "tnc/transmit.h"

namespace zolt {

void consoleBell(Station& s) {
    s.tone(800, 4);
}

std::string fileStamp(Station& s) {
    refreshStamps(s);
    if (s.op.dayHourMin.size() == 6) return s.op.dayHourMin;
    // The stamps have not been made yet: the station clock's own day, hour and minute.
    auto t = s.io.clock().civil();
    return dayHourMinText(t.day, t.hour, t.minute);
}

namespace {

// Writes a new log file; false (reported on the screen) when it could not be.
bool writeLog(Station& s, const std::string& placed, const std::string& content) {
    int st = s.io.files().replaceText(placed, content);
    if (st == 0) return true;
    reportSaveFailure(s, st);
    return false;
}

// Lines first..last of a table as a log file holds them: trailing spaces cut, each ended by
// CR LF.
template <typename Lines>
std::string logText(const Lines& lines, int first, int last) {
    std::string content;
    content.reserve(static_cast<size_t>(std::max(last - first + 1, 0)) * (kLatestLen + 2));
    for (int i = first; i <= last; ++i) {
        std::string_view line = lines[static_cast<size_t>(i)];
        content.append(line.substr(0, trimmedLength(line)));
        content.append("\r\n");
    }
    return content;
}

}  // namespace

void flushTrackHistory(Station& s) {
    Tables& t = s.tab;
    s.op.fileName = "TK" + fileStamp(s) + ".HST";
    if (t.trackCount < 1) return;
    if (s.sw.logOn || s.files.forceLogs) {
        s.gfx().print(" | TRACK-HISTORY=" + s.op.fileName);
        std::string placed = inDirectory(s.op.fileName, "HSTS");
        s.files.forceLogs = false;
        int last = std::min(t.trackCount, static_cast<int>(t.TrackHistory.size()) - 1);
        std::string content = logText(t.TrackHistory, 1, last);
        // Not written: the memory keeps its lines for the next attempt.
        if (!writeLog(s, placed, content)) return;
    }
    int n = std::clamp(t.positCount, 0, static_cast<int>(t.TrackHistory.size()) - 1);
    for (int i = 1; i <= n; ++i) t.TrackHistory[i] = t.PositList.line(i);
    t.trackCount = n;
    consoleBell(s);
}

void flushBeaconLog(Station& s) {
    Tables& t = s.tab;
    if (t.allCount < 1) return;
    s.op.fileName = (s.cfg.dxMode ? "DX" : "BL") + fileStamp(s) + ".LOG";
    if (s.sw.logOn || s.files.forceLogs) {
        s.gfx().print(" | BEACON-LOG=" + s.op.fileName);
        std::string placed = inDirectory(s.op.fileName, "LOGS");
        s.files.forceLogs = false;
        int last = std::min(t.allCount, static_cast<int>(t.AllList.size()) - 1);
        std::string content = logText(t.AllList, 1, last);
        if (!writeLog(s, placed, content)) return;
        t.logMark = t.AllList[last - 1];
    }
    consoleBell(s);
}

}  // namespace zolt
