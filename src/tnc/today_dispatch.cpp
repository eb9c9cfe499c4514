// Today's report forms in the reception path: each is turned into the older form it stands
// for and handed to that form's owner.
#include "tnc/today_dispatch.h"

#include <cstdint>
#include <cstring>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "tnc/receive.h"
#include "tnc/today_forms.h"
#include "traffic/messages.h"

namespace zolt {

namespace {
// The destination callsign of the split header (SSID included).
std::string destination(const Station& s, const std::string& line) {
    const auto& t = s.tnc;
    std::string_view path = cols(line, t.sourceEnd + 2, t.headerEnd - 1);
    size_t comma = path.find(',');
    return std::string(path.substr(0, comma));
}

today::Read readLine(Station& s, const std::string& line, today::Report& r) {
    std::string_view info = colsFrom(line, s.tnc.headerEnd + 1);
    // Most lines of a busy channel begin with no mark of today's forms at all.
    if (info.empty() || std::string_view("!=/@;):`'_>}").find(info[0]) == std::string_view::npos)
        return today::Read::NotForm;
    return today::readReport(info, destination(s, line), s.op.dayHourMin, r);
}

void rewriteInfo(Station& s, std::string& line, const std::string& info) {
    auto& t = s.tnc;
    line.resize(static_cast<size_t>(t.headerEnd));
    line += info;
    t.infoField = info;
    t.typeChar = info.empty() ? ' ' : info[0];
}

// The object's own report, as the older object rewriting makes it: the object's name is the
// source, and columns 76-80 of its line name the reporter.
void objectReport(Station& s, std::string& line, const std::string& text) {
    auto& t = s.tnc;
    std::string key = text.substr(0, 9) + " ";
    std::string rebuilt =
        key + std::string(cols(line, t.sourceEnd + 1, t.headerEnd)) + text.substr(9) + spaces(80);
    int newEnd = static_cast<int>(key.size()) + (t.headerEnd - t.sourceEnd);
    if (rebuilt[static_cast<size_t>(newEnd)] == '_') rebuilt[static_cast<size_t>(newEnd)] = '-';
    putCols(rebuilt, newEnd + 59, "<" + std::string(right(rtrim(t.sourceKey), 3)) + ">");
    line = std::move(rebuilt);
    t.sourceEnd = static_cast<int>(key.size());
    t.headerEnd = newEnd;
    t.sourceKey = key;
    t.infoField.assign(colsFrom(line, newEnd + 1));
    t.typeChar = line[static_cast<size_t>(newEnd)];
}

void message(Station& s, std::string& line, const today::Message& m) {
    auto& t = s.tnc;
    t.logTag = "Msg:";
    std::string own = rtrim(left(s.tab.PositList.line(0), 9));
    bool toMe = upper(m.addressee) == own;
    if (m.kind != today::Message::Text) {
        // Acknowledgements between others are no mail; only identifiers of one character can
        // answer this station's own lines.
        if (toMe && m.id.size() == 1)
            ackReceived(s, t.sourceKey, m.id, m.kind == today::Message::Ack ? "ACK" : "REJ");
        return;
    }
    if (toMe && m.ackOf.size() == 1) ackReceived(s, t.sourceKey, m.ackOf, "ACK");
    // The older form keeps a one-character identifier at the end of its line; a longer one
    // lives only in the answer.
    std::string older = padTo(m.addressee, 9) + ":" + m.text;
    if (m.id.size() == 1) older += "{" + m.id;
    rewriteInfo(s, line, older);
    receiveMessage(s, line, t.headerEnd, t.sourceKey, &m.id);
}

void weather(Station& s, const std::string& text, TodayOutcome& out) {
    auto& t = s.tnc;
    t.logTag = "WX:";
    findPosit(s, t.sourceKey);
    int i = s.op.positIndex;
    if (i <= 0 || mid(s.tab.PositList.line(i), 44, 1) != "_") return;
    s.tab.PositList.edit(i, [&](std::string& line) {
        putField(line, 11, 25, padTo(s.op.rxStamp, 7) + padTo(s.op.ownStamp, 8));
        putField(line, 44, kPositLen, text);
    });
    out = TodayOutcome::WeatherStored;
}

// The carried packet, read as if its source had been heard; its path ends with the station
// that carried it.
void thirdParty(Station& s, const std::string& inner) {
    std::string carried = inner;
    size_t colon = carried.find(':');
    carried.insert(colon, "," + rtrim(s.tnc.sourceKey) + "*");
    processCarried(s, carried);
}
// Whether the older forms read the line: then the destination decides as it always did.
bool olderFormReads(const std::string& line, int h) {
    auto at = [&](int pos) { return mid(line, pos, 1); };
    auto table = [&](int pos) { return at(pos) == "/" || at(pos) == "\\"; };
    std::string_view marker = at(h + 10);
    if (marker == ":" || marker == "*" || marker == "_") return true;
    std::string_view type = at(h + 1);
    if (type == "$") return true;
    if (!type.empty() && std::string_view("@z*-/#").find(type[0]) != std::string_view::npos &&
        (at(h + 8) == "/" || at(h + 8) == "z") && table(h + 17))
        return true;
    if ((type == "[" || type == "@") && (at(h + 8) == "]" || at(h + 6) == "]")) return true;
    int bang = find(line, '!', 7);
    if (bang > 0 && at(bang + 5) == "." && table(bang + 9)) return true;
    std::string copy = line;
    return convertBareFix(copy, h);
}
}  // namespace

bool todayGoesFirst(Station& s, const std::string& line) {
    const int h = s.tnc.headerEnd;
    std::string_view type = mid(line, h + 1, 1);
    if (type.size() != 1) return false;
    const char t = type[0];
    // Marks the older forms never begin with.
    bool ownMark = std::string_view("=;)}`'").find(t) != std::string_view::npos;
    if (!ownMark) {
        if (t != '!' && t != '@' && t != '/') return false;
        const int lat = t == '!' ? h + 2 : h + 9;
        // A compressed position's bytes may put any mark of the older forms anywhere.
        std::string_view first = mid(line, lat, 1);
        bool compressed = first.empty() || first[0] < '0' || first[0] > '9';
        // Blanks for the last digits would make the older reports read "49  .  N" as 0
        // degrees 49 minutes: the position is one of today's approximate ones.
        auto blank = [](std::string_view v) {
            // Eight at a time: a byte of the word is a blank when it is zero once blanks
            // are made zeros.
            size_t i = 0;
            for (; i + 8 <= v.size(); i += 8) {
                uint64_t w;
                std::memcpy(&w, v.data() + i, 8);
                w ^= 0x2020202020202020ull;
                if ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) return true;
            }
            for (; i < v.size(); ++i)
                if (v[i] == ' ') return true;
            return false;
        };
        if (!compressed && !blank(mid(line, lat, 8)) && !blank(mid(line, lat + 9, 9)))
            return false;
    }
    today::Report r;
    return readLine(s, line, r) == today::Read::Ok;
}

bool todayFormHeard(Station& s, const std::string& line) {
    if (olderFormReads(line, s.tnc.headerEnd) && !todayGoesFirst(s, line)) return false;
    today::Report r;
    today::Read got = readLine(s, line, r);
    if (got == today::Read::Bad) ++s.tnc.todayRefused;
    return got == today::Read::Ok;
}

TodayOutcome dispatchToday(Station& s, std::string& line) {
    auto& t = s.tnc;
    today::Report r;
    today::Read got = readLine(s, line, r);
    if (got == today::Read::NotForm) return TodayOutcome::NotToday;
    if (got == today::Read::Bad) {
        // Refused as a broken report of the older forms is: its text is beacon text.
        ++t.todayRefused;
        return TodayOutcome::NotToday;
    }
    TodayOutcome out = TodayOutcome::Done;
    switch (r.kind) {
        case today::Report::Position:
        case today::Report::Stamped:
            // A destination that carries a position names nothing: "SP" there marks no one.
            if (t.typeChar == '`' || t.typeChar == '\'') t.destPrefix.clear();
            rewriteInfo(s, line, r.text);
            if (r.kind == today::Report::Position)
                decodeFixed(s, line, t.headerEnd);
            else
                decodeTimestamped(s, line, t.headerEnd);
            if (r.emergency && s.op.positIndex > 0) {
                // An emergency is shown as an alarm on the reporting station.
                s.op.alarmIndex = s.op.positIndex;
                s.op.alarmFired = true;
            }
            out = TodayOutcome::Position;
            break;
        case today::Report::Object: {
            std::string key = r.text.substr(0, 9) + " ";
            if (key == left(s.tab.PositList.line(0), 10)) return TodayOutcome::NotToday;
            objectReport(s, line, r.text);
            t.pendingPositLine.clear();
            decodeTimestamped(s, line, t.headerEnd);
            out = TodayOutcome::Position;
            break;
        }
        case today::Report::Message:
            message(s, line, r.message);
            break;
        case today::Report::Weather:
            out = TodayOutcome::NotToday;
            weather(s, r.text, out);
            break;
        case today::Report::Status:
            // Beacon text as it came, as the older status text is.
            return TodayOutcome::NotToday;
        case today::Report::ThirdParty:
            thirdParty(s, r.text);
            break;
        case today::Report::None:
            return TodayOutcome::NotToday;
    }
    return out;
}

}  // namespace zolt
