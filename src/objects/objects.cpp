/*
 * Converts object reports between their form on the air and the stored PositList line, and handles
 * adding and changing objects. Column 18 carries an object's state: '+' is uplinked, '_' is
 * uplinked as killed, and '*' is left out of the schedule. Commands only change that mark and the
 * entry's times; the sending itself happens later, in transmitObject.
 */
#include "objects/objects.h"

#include "files/logs.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "objects/position_entry.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr Field kName{1, 9};
constexpr Field kType{18, 18};
constexpr Field kPosition{26, 43};

char typeOf(const std::string& line) {
    std::string_view t = kType.of(line);
    return t.empty() ? ' ' : t[0];
}
}  // namespace

void rewriteObjectReport(Station& s, std::string& line, int sourceEnd, int headerEnd,
                         const std::string& sourceKey) {
    auto& t = s.tnc;
    const int h = headerEnd;
    if (mid(line, h + 26, 1) != "/") return;
    std::string key = padTo(mid(line, h + 1, 9), 9) + " ";
    // No name, or the own callsign: nothing to store it under.
    if (rtrim(key).empty() || key == left(s.tab.PositList.line(0), 10)) return;
    // The name takes the source's place, the rest of the header stays, and the text now starts at
    // the mark after the name. With sourceEnd 9 and headerEnd 40, the new header ends at 10 + 31 =
    // 41.
    std::string rebuilt = key + std::string(cols(line, sourceEnd + 1, h)) +
                          std::string(colsFrom(line, h + 10)) + spaces(80);
    int newEnd = static_cast<int>(key.size()) + (h - sourceEnd);
    // Columns 76-80 of the stored line name the reporter.
    putCols(rebuilt, newEnd + 59, "<" + std::string(right(rtrim(sourceKey), 3)) + ">");
    line = std::move(rebuilt);
    t.sourceEnd = static_cast<int>(key.size());
    t.headerEnd = newEnd;
    t.sourceKey = key;
}

std::string objectReport(const std::string& line, char type) {
    // Columns 10-18 (filler, received stamp and mark) give way to one mark, so '+' goes out as
    // '*'. The "/" of the position moves from column 34 to position 26, where rewriteObjectReport
    // looks for it.
    return padTo(kName.of(line), 9) + (type == '_' ? "_" : "*") + rtrim(colsFrom(line, 19));
}

void addObject(Station& s) {
    std::string position = cursorPositionText(s);
    enterLatLong(s, position);
    std::string name = askLine(s, "Enter callsign or object name to add", 9);
    if (rtrim(name).empty()) return;
    std::string key = padTo(name, 10);
    findPosit(s, key);
    if (s.op.positIndex == 0) {  // the own line is moved with My-pos, not as an object
        consoleBell(s);
        return;
    }
    // The parts are 10 + 7 + 8 + 18 columns wide, which puts the symbol "/" in column 44 and the
    // comment "object" in 45. The '+' below then replaces the first character of the stamp.
    std::string line = padTo(
        key + padTo(s.op.rxStamp, 7) + padTo(s.op.ownStamp, 8) + position + "/object", kPositLen);
    kType.put(line, "+");
    if (!editPositionReport(s, line)) return;
    // A name already listed is that entry again, not a second one under the same key.
    findPosit(s, key);
    if (s.op.positIndex < 0) addPosit(s, key);
    // storeEditedEntry takes the line from here and the entry from positIndex, so both must be set
    // before the call.
    s.tnc.pendingPositLine = line;
    storeEditedEntry(s);
}

void objectCommand(Station& s, int index, char command) {
    auto& t = s.tab;
    if (index < 0 || index > t.positCount) return;
    if (command == 'C' || command == 'M') {
        std::string position(kPosition.of(t.PositList.line(index)));
        if (command == 'M') enterLatLong(s, position);
        moveEntry(s, index, position);
        return;
    }
    // The own line is the own position report, never an object.
    if (index == 0) return;
    char type = typeOf(t.PositList.line(index));
    auto setType = [&](const char* to) {
        t.PositList.edit(index, [&](std::string& line) { kType.put(line, to); });
    };
    if (command == 'Q' && type == '+') {
        // transmitObject ignores '*', so the schedule stops, but the net control cycle picks out
        // just these entries.
        setType("*");
    } else if (command == 'K' && type == '+') {
        // The entry stays in the list so that the kill report itself goes out, due now and then
        // again from a short interval.
        setType("_");
        t.positXmitInterval[index] = 8;
        t.positXmitTime[index] = s.now();
    } else if (command == 'U') {
        // Works from any mark, so it also revives a killed object or takes over a received one.
        // With uplinks off only the mark changes.
        setType("+");
        if (s.sw.uplinksOn) {
            t.positXmitInterval[index] = 8;
            t.positXmitTime[index] = s.now();
        }
    }
}

}  // namespace zolt
