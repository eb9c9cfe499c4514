#include "tnc/receive.h"

#include <cstring>

#include "dx/dx_cluster.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "map/plot.h"
#include "objects/grid_decode.h"
#include "objects/objects.h"
#include "sensors/remote_nmea.h"
#include "station/error_trap.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/gate_link.h"
#include "tnc/positions.h"
#include "tnc/tnc_link.h"
#include "tnc/today_dispatch.h"
#include "traffic/messages.h"
#include "weather/wx_display.h"

namespace zolt {

namespace {

constexpr int kMaxLine = 128;
constexpr int kShownMin = 12;  // shorter lines are TNC chatter, not frames

// A monitored frame's line starts with a source call of 3 to 9 characters and ">".
bool frameHeader(const std::string& line) {
    int gt = find(line, '>', 4);
    return gt > 3 && gt < 11;
}

bool viewShown(const Station& s) {
    return std::string_view(s.op.currentScreen) == "VIEW";
}

// A decoded position waits to be stored: its line has more than spaces.
bool positionPending(const Station& s) {
    return s.tnc.pendingPositLine.find_first_not_of(' ') != std::string::npos;
}

// Whether `text` is `word` (in capitals) whatever the case of its letters.
bool sameLetters(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != word[i]) return false;
    }
    return true;
}

void frameBottomRows(Station& s, int colour) {
    if (!viewShown(s)) return;
    frameRow(s, 24, colour);
    frameRow(s, 25, colour);
}

// A weather report stored in place by the header test shows like any stored position.
void showStoredWeather(Station& s) {
    int i = s.op.positIndex;
    if (i < 0) return;
    const auto& line = s.tab.PositList.line(i);
    if (std::string_view(s.op.currentScreen) == "MAP")
        plotStation(s, line, s.tab.positMarked[i] != 0, false, true);
    else
        showListLine(s, line, "Pos", s.screens.posits.first);
    refreshShownWeather(s, i);
}

// Tries the position forms in order; true when one of them took the line.
bool decodePositions(Station& s, std::string& line) {
    auto& t = s.tnc;
    char c = t.typeChar;
    int h = t.headerEnd;
    if ((c == '[' || c == '@') && decodeGrid(s, line, h)) return true;
    if ((c == '@' || c == 'z' || c == '*' || c == '-' || c == '/' || c == '#') &&
        decodeTimestamped(s, line, h))
        return true;
    int bang = find(line, '!', 7);
    if (bang > 0 && mid(line, bang + 5, 1) == ".") return decodeFixed(s, line, h);
    return false;
}

// todayFirst: the line is one of today's forms that the older ones would misread.
void dispatch(Station& s, std::string& line, bool todayFirst) {
    auto& t = s.tnc;
    int h = t.headerEnd;
    if (t.typeChar == ':') {
        setText(t.logTag, "Msg:");
        receiveMessage(s, line, h, t.sourceKey);
        return;
    }
    if (t.typeChar == '*' || t.typeChar == '_') {
        rewriteObjectReport(s, line, t.sourceEnd, h, t.sourceKey);
        h = t.headerEnd;
        setText(t.infoField, colsFrom(line, h + 1));
    }
    t.typeChar = mid(line, h + 1, 1).empty() ? ' ' : line[h];
    if (!todayFirst && t.typeChar != '$' && convertBareFix(line, h)) t.typeChar = '$';
    if (t.typeChar == '$') {
        setText(t.infoField, colsFrom(line, h + 1));
        decodeRemoteNmea(s, line, h, t.sourceKey, "/raw*");
        t.logTag = std::string(mid(line, h + 4, 3)) + ":";
        frameBottomRows(s, 14);
        return;
    }
    setText(t.logTag, "ZLT:");
    setText(t.infoField, colsFrom(line, h + 1));
    t.duplicate = false;
    t.pendingPositLine.clear();
    bool decoded = !todayFirst && decodePositions(s, line);
    if (positionPending(s)) {
        frameBottomRows(s, 14);
        return;
    }
    if (sameLetters(left(t.infoField, 6), "?ZOLT?")) {
        bringForwardForQuery(s, true);
        return;
    }
    if (left(t.infoField, 4) == "?WX?") {  // upper case only, unlike the general query
        s.tm.nextPosTime = s.now() + s.io.rng().next() * 10;
        return;
    }
    if (left(t.infoField, 6) == "Ping! ") return;
    if (!decoded) {
        // Today's forms, where the older ones found nothing.
        switch (dispatchToday(s, line)) {
            case TodayOutcome::Done:
                return;
            case TodayOutcome::WeatherStored:
                showStoredWeather(s);
                return;
            case TodayOutcome::Position:
                if (positionPending(s)) {
                    frameBottomRows(s, 14);
                    return;
                }
                break;
            case TodayOutcome::NotToday:
                break;
        }
    }
    statusTextPath(s, line);
}

// A line the header test accepted: the station is found or added and counted, and the line
// dispatched by its information field.
void acceptedLine(Station& s, std::string& line) {
    auto& t = s.tnc;
    int h = t.headerEnd;
    setText(t.pathText, cols(line, t.sourceEnd + 2, h - 1));
    if (left(t.sourceKey, 6) == "SATFAC") t.satfacTime = s.now();
    // The older marks in the tenth character do not apply to today's forms they would misread.
    bool todayFirst = todayGoesFirst(s, line);
    std::string_view marker = todayFirst ? std::string_view(" ") : mid(line, h + 10, 1);
    t.typeChar = marker.empty() ? ' ' : marker[0];
    if (t.typeChar == '_') line[h + 9] = '-';
    findLatest(s, t.sourceKey);
    if (s.op.latestIndex == -1 && t.typeChar != '_') addLatest(s, t.sourceKey);
    int li = s.op.latestIndex;
    if (li >= 0) {
        if (!s.cfg.dxMode) assignPadded(s.tab.HeaderList[li], left(line, h), kPositLen);
        if (li > 0) countHeard(s, li);
    }
    dispatch(s, line, todayFirst);
}

}  // namespace

void showRxLine(Station& s, int column, const std::string& text) {
    if (s.op.hookedIndex != -1 || viewShown(s)) return;
    auto& g = s.gfx();
    int room = 80 - column;
    if (column != 1 && (column < 1 || room <= 0)) {
        g.printAt(25, 1, spaces(80));
        return;
    }
    std::string_view shown = left(text, room);
    if (column != 1) {
        // The cleared row and the text printed as one row of cells; the cursor ends after the
        // text.
        char row[80];
        std::memset(row, ' ', sizeof row);
        std::memcpy(row + column - 1, shown.data(), shown.size());
        g.printAt(25, 1, std::string_view(row, sizeof row));
        g.locate(25, column + static_cast<int>(shown.size()));
        return;
    }
    g.printAt(25, column, shown);
}

bool convertBareFix(std::string& line, int h) {
    std::string_view c7 = mid(line, h + 7, 1);
    if (c7 != "," && c7 != ".") return false;
    int first = find(line, ',', h + 7);
    int d = (first > h + 6 && first < h + 11) ? first - (h + 7) : 0;
    int ns = find(line, ',', h + 12);
    if (ns == 0 || ns > h + 17 + d) return false;
    auto nsMark = mid(line, ns, 3);
    if (nsMark != ",N," && nsMark != ",S,") return false;
    int ew = find(line, ',', ns + 8);
    if (ew == 0 || ew > h + 30 + d) return false;
    auto ewMark = mid(line, ew, 3);
    if (ewMark != ",W," && ewMark != ",E,") return false;
    line.insert(static_cast<size_t>(h), "$GPGGA,");
    return true;
}

void processCarried(Station& s, std::string line) {
    int accept = parseHeader(s, line, static_cast<int>(line.size()));
    if (accept == kAcceptWeatherStored)
        showStoredWeather(s);
    else if (accept != kAcceptIgnore)
        acceptedLine(s, line);
}

void processLine(Station& s, std::string line) {
    decodeLine(s, line);
}

void decodeLine(Station& s, std::string& line) {
    auto& t = s.tnc;
    // Prompts pile up without line ends and glue onto the next frame: the earlier ones are
    // answers to commands, and VIEW shows the line from the last one.
    size_t prompts = promptLength(line);
    if (prompts > 4) line.erase(0, prompts - 4);
    setText(t.lastLine, line);
    if (viewShown(s)) {
        s.gfx().printAt(24, 1, line);
        s.gfx().newline();
    }
    appendView(s, line);
    t.loadPackets++;
    if (left(line, 4) == "cmd:" || left(line, 4) == "pms:") line.erase(0, 4);
    int len = static_cast<int>(line.size());
    if (len > kMaxLine) {
        setText(t.logTag, "Long");
    } else {
        if (len > kShownMin && s.tncPort().dtr()) showRxLine(s, 5, line);
        if (s.cfg.spmOn && left(line, 1) == "$" && mid(line, 7, 1) == ",") {
            ownFixFromTncPort(s, line);
        } else if (left(line, 6) == "$GPVTG") {
            setText(t.logTag, "LN2:");
            ownCourseFromTncPort(s, line);
        } else if (s.cfg.dxMode && cols(line, 46, 47) == "Z " && !frameHeader(line)) {
            // A line of a DX cluster's mail listing that came without a header. A frame whose
            // text has the same mark there (a spot of a call ending in Z) is a frame, and
            // outside the mode such a line is an ordinary packet.
            handleDxLine(s, line, std::string());
        } else {
            int accept = parseHeader(s, line, len);
            if (accept == kAcceptWeatherStored) {
                showStoredWeather(s);
            } else if (accept != kAcceptIgnore) {
                acceptedLine(s, line);
            }
        }
    }
    if (static_cast<int>(line.size()) > kShownMin) showRxLine(s, 1, t.logTag);
}

void receivePackets(Station& s) {
    auto& t = s.tnc;
    auto& port = s.tncPort();
    uint64_t droppedBefore = port.droppedBytes();
    int lines = 0;
    std::string& line = t.rxLine;
    while (framesHeld(s) || port.waiting() > 0 || !t.tncRxBuffer.empty()) {
        if (++lines > kLinesPerPass) {
            // A TNC that never stops talking must not keep the keyboard and the periodic job
            // waiting: the main loop comes back here on its next pass.
            break;
        }
        s.tm.lastRxTime = s.now();
        setText(t.logTag, "Hrd:");
        nextReceivedLine(s, line);
        gateHeard(s, line);
        decodeLine(s, line);
    }
    // The station fell behind and the port had to drop input.
    if (port.droppedBytes() != droppedBefore) trapError(s, err::kCommOverflow);
    if (lines > kLinesPerPass) return;
    if (left(t.lastLine, 8) == "*** CONN") {
        // A connection to this station is announced even when the tones are silenced.
        for (int i = 0; i < 3; ++i)
            for (double f : {200.0, 700.0, 1500.0}) s.io.speaker().tone(f, 3);
        terminalMode(s, 'T', t.lastLine);
    }
}

}  // namespace zolt
