#include "sensors/gps.h"

#include "forms/text.h"
#include "map/map_draw.h"
#include "sensors/nmea_decode.h"
#include "station/station.h"
#include "tnc/positions.h"

namespace zolt {

namespace {
constexpr int kStaleAbove = 500, kStaleChunk = 250;
constexpr int kLineAtLeast = 40;
// A receiver sending noise without line ends must not fill memory.
constexpr size_t kLongestLine = 512;
// Held between lines at most; a device far ahead of the reader (a flood on a network link)
// would otherwise grow the buffer by each read while one line is taken off it.
constexpr size_t kHeldAtMost = 4096;

void notice(Station& s, std::string_view text, int colour) {
    s.gfx().printAt(1, 60, text);
    mapdraw::frameText(s, 1, 1, 60, static_cast<int>(text.size()), colour);
}

// The next whole line from the port (without its line end), false when none has arrived yet.
bool nextLine(Station& s, std::string& line) {
    auto& buf = s.sensors.auxRxBuffer;
    buf += s.auxPort().readAll();
    if (buf.size() > kHeldAtMost) {
        // What is older is old news, as a backlog at the start of a pass.
        size_t cut = buf.size() - kHeldAtMost;
        size_t after = buf.find_first_of("\r\n", cut);
        buf.erase(0, after == std::string::npos ? cut : after + 1);
    }
    size_t end = buf.find_first_of("\r\n");
    if (end == std::string::npos) {
        if (buf.size() > kLongestLine) buf.clear();
        return false;
    }
    line = buf.substr(0, end);
    buf.erase(0, end + 1);
    return true;
}
}  // namespace

void readGpsPort(Station& s) {
    notice(s, " Getting NMEA fix... ", 10);
    auto& port = s.auxPort();
    int waiting = port.waiting();
    if (waiting > kStaleAbove) {
        // A backlog is old news: what is left starts somewhere inside a sentence.
        std::string all = port.readAll();
        while (waiting > kStaleAbove) waiting -= kStaleChunk;
        s.sensors.auxRxBuffer = all.substr(all.size() - static_cast<size_t>(waiting));
    }
    startNmeaPass(s);
    double start = s.now();
    const std::string key(left(s.tab.PositList.line(0), 10));
    std::string line;
    while (!elapsed(s.now(), start, 3) && !s.sensors.fixComplete &&
           port.waiting() + static_cast<int>(s.sensors.auxRxBuffer.size()) >= kLineAtLeast &&
           nextLine(s, line))
        decodeNmea(s, line, key, kOwnFixLabel);
    s.periodicJobIfDue();
}

void hspToggle(Station& s) {
    auto& tnc = s.tncPort();
    double now = s.now();
    if (tnc.dtr()) {
        if (!elapsed(now, s.tm.auxReadTime, s.cfg.refreshPeriod)) return;
        notice(s, " Toggling for NMEA...", 10);
        tnc.setDtr(false);
        s.tm.dtrDropTime = now;
        startNmeaPass(s);
    } else if (elapsed(now, s.tm.dtrDropTime, 2)) {
        tnc.setDtr(true);
        tnc.setRts(true);
        s.tm.auxReadTime = now;
    }
}

void storeOwnFix(Station& s) {
    s.op.positIndex = 0;
    storePosition(s);
}

}  // namespace zolt
