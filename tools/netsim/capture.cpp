/*
 * Turns the text of a monitor capture into packets with offsets in seconds, ready to be replayed.
 * Reading splits the text into lines, takes off a leading time and keeps what packetSource
 * recognises. The offsets start at 0 and never go down, so a player can walk the list once from
 * front to back.
 */
#include "netsim/capture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/server_lines.h"

namespace zolt::netsim {

namespace {
// "HH:MM:SS " at the start: its seconds since midnight, or -1.
double lineTime(const std::string& line) {
    // The length test comes first, so the fixed positions below exist. A time out of range, such
    // as 24:00:00, makes the line count as untimed.
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') return -1;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
    int h = std::stoi(line.substr(0, 2)), m = std::stoi(line.substr(3, 2)),
        s = std::stoi(line.substr(6, 2));
    if (h > 23 || m > 59 || s > 59) return -1;
    return h * 3600 + m * 60 + s;
}
}  // namespace

std::vector<CaptureLine> readCapture(const std::string& text) {
    std::vector<CaptureLine> out;
    // The offset of -1 marks that no packet was kept yet; the first one gets 0, whatever its time.
    double offset = -1, lastTime = -1, lastTimedOffset = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        double t = lineTime(line);
        if (t >= 0) line.erase(0, 9);
        // Skipped before the times are stored, so a line that is no packet does not shift the
        // spacing.
        if (platform::packetSource(line).empty()) continue;
        if (offset < 0) {
            offset = 0;
        } else if (t >= 0 && lastTime >= 0) {
            // From the line's own time, never before the line ahead of it.
            double at = lastTimedOffset + (t >= lastTime ? t - lastTime : t + 86400 - lastTime);
            offset = std::max(offset, at);
        } else {
            offset += 1;
        }
        if (t >= 0) {
            lastTime = t;
            lastTimedOffset = offset;
        }
        out.push_back({offset, line});
    }
    return out;
}

bool loadCapture(const std::string& path, std::vector<CaptureLine>& lines, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The list is replaced as a whole; if the file could not be opened it is left as it was.
    lines = readCapture(ss.str());
    return true;
}

std::string gated(const std::string& line, const std::string& gate) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    return line.substr(0, colon) + ",qAR," + gate + line.substr(colon);
}

}  // namespace zolt::netsim
