// The report forms of the information field, decoded into PositList lines.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "objects/grid_decode.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "weather/wx_display.h"

namespace zolt {

namespace {
bool isTable(std::string_view c) {
    return c == "/" || c == "\\";
}

// The text must be exactly n characters long, so a field cut short by the end of the line fails
// here. The cast is needed because isdigit is undefined for negative char values.
bool digits(std::string_view t, size_t n) {
    if (t.size() != n) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string lineStart(const Station& s) {
    return s.tnc.sourceKey + padTo(s.op.rxStamp, 7);
}

// pendingPositLine = sourceKey + rxStamp (7) + the parts, cut or padded to a PositList line,
// written over a line of spaces in the room the line already has.
void setPending(Station& s, std::string_view type, std::string_view rest) {
    constexpr auto kLen = static_cast<size_t>(kPositLen);
    std::string& p = s.tnc.pendingPositLine;
    p.assign(kLen, ' ');
    char* d = p.data();
    size_t at = 0;
    // Each part takes its full width even when its text is shorter, and the gap keeps the spaces
    // already there. `at` stops at kLen, so kLen - at cannot wrap below zero.
    auto put = [&](std::string_view part, size_t width) {
        size_t n = std::min({part.size(), width, kLen - at});
        if (n) std::memcpy(d + at, part.data(), n);
        at = std::min(at + width, kLen);
    };
    std::string_view stamp = s.op.rxStamp;
    put(s.tnc.sourceKey, s.tnc.sourceKey.size());
    put(stamp.substr(0, std::min<size_t>(stamp.size(), 7)), 7);
    put(type, type.size());
    put(rest, rest.size());
}

void setLog(Station& s, std::string text, size_t commentLength) {
    s.tnc.logText = std::move(text);
    s.tnc.logLength = static_cast<int>(commentLength);
}
}  // namespace

// Columns are counted from h: type at h+1, six time characters, zone at h+8, latitude from h+9,
// table at h+17, longitude, symbol at h+27, comment from h+28. A refusal leaves the station
// untouched, so another form can be tried.
bool decodeTimestamped(Station& s, const std::string& line, int h) {
    std::string_view type = mid(line, h + 1, 1);
    if (type.empty() || std::string_view("@z*-/#").find(type[0]) == std::string_view::npos)
        return false;
    std::string_view zone = mid(line, h + 8, 1);
    if ((zone != "/" && zone != "z") || !isTable(mid(line, h + 17, 1))) return false;
    setPending(s, type, colsFrom(line, h + 2));
    // A course and speed such as "088/036" fills h+28 to h+34. The comment then starts at h+36,
    // passing over the one character between them.
    bool courseSpeed = digits(mid(line, h + 28, 3), 3) && mid(line, h + 31, 1) == "/" &&
                       digits(mid(line, h + 32, 3), 3);
    std::string_view comment = colsFrom(line, courseSpeed ? h + 36 : h + 28);
    auto& log = s.tnc.logText;
    log.assign(mid(line, h + 1, 7));
    log += '/';
    log.append(comment);
    // Only the comment is counted, not the type and time before it, because logPosition compares
    // just that tail with the stored line.
    s.tnc.logLength = static_cast<int>(comment.size());
    logPosition(s);
    return true;
}

bool decodeFixed(Station& s, const std::string& line, int h) {
    int f = find(line, '!', 7);
    if (f == 0 || mid(line, f + 5, 1) != "." || !isTable(mid(line, f + 9, 1))) return false;
    // The eight characters stand in for type, time and zone, so the latitude lands in the same
    // column as in a timestamped report.
    setPending(s, "!******/", colsFrom(line, f + 1));
    // Text before the "!" (a TNC's own beacon text, say) is the comment too.
    std::string comment =
        f > h + 1 ? std::string(colsFrom(line, h + 1)) : std::string(colsFrom(line, f + 20));
    // The size is taken before the move, after which the string's content can't be relied on.
    size_t n = comment.size();
    setLog(s, std::move(comment), n);
    logPosition(s);
    return true;
}

bool decodeGrid(Station& s, std::string& line, int h) {
    std::string_view type = mid(line, h + 1, 1);
    if (type != "[" && type != "@") return false;
    // "]" sits at h+8 after a six-character locator and at h+6 after a four-character one.
    if (mid(line, h + 8, 1) != "]" && mid(line, h + 6, 1) != "]") return false;
    GridReport r = decodeGridReport(s, line, h, s.tnc.sourceKey);
    if (r.position.empty()) return false;  // not a locator: the text goes on as status
    s.tnc.pendingPositLine = padTo(
        lineStart(s) + std::string(mid(line, h + 1, 8)) + r.position + r.symbolText, kPositLen);
    std::string comment(colsFrom(r.symbolText, 2));
    size_t n = comment.size();
    setLog(s, std::move(comment), n);
    logPosition(s);
    // The locator's text also becomes the station's beacon text.
    s.tnc.pendingPositLine.clear();
    return true;
}

// Expects sourceKey, pendingPositLine, logText and logLength to be filled in by the decoder.
void logPosition(Station& s) {
    auto& t = s.tnc;
    t.logTag = "Pos:";
    findPosit(s, t.sourceKey);
    // Column 18 is the type character: it follows the key and the seven-column stamp.
    bool killed = mid(t.pendingPositLine, 18, 1) == "-";
    if (s.op.positIndex == -1) {
        // A kill report for a station not in the list must not add it, so only the log tag
        // changes.
        if (killed) {
            t.logTag = "Kll:";
            return;
        }
        addPosit(s, t.sourceKey);
    }
    if (left(t.destPrefix, 2) == "SP") s.tab.positMarked[s.op.positIndex] = -1;
    storePosition(s);
    refreshShownWeather(s, s.op.positIndex);
    int li = s.op.latestIndex;
    if (li <= 0) return;
    const std::string& latest = s.tab.LatestList.line(li);
    std::string_view stored = trailingTrimmed(latest);
    if (right(stored, 3) == "NEW") {
        // The first report of a new station also gives it its beacon text.
        t.infoField = t.logText;
        t.pendingPositLine.clear();
    }
    // The same comment as before only renews the line's time. With logLength 0 both tails are
    // empty and match.
    if (right(stored, t.logLength) == right(t.logText, t.logLength))
        s.tab.LatestList.edit(li, [&](std::string& l) { putField(l, 11, 16, s.op.dayHourMin); });
}

}  // namespace zolt
