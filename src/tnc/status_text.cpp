// Beacon and status texts: the latest text of each station and the ALL log of new ones.
#include <cstring>

#include "dx/dx_cluster.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "morse/announce.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "tnc/receive.h"

namespace zolt {

namespace {
bool dxClusterText(const Station& s, const std::string& line) {
    const auto& info = s.tnc.infoField;
    int h = s.tnc.headerEnd;
    for (auto p : {"DX de ", "To All", "To LOC", "WX de ", "WWV de", "User  ", "Locati"})
        if (left(info, 6) == p) return true;
    if (mid(line, h + 46, 2) == "Z ") return true;
    int de = find(line, " de ", h + 5);
    return de > h + 4 && de < h + 11;
}

// The line without its trailing spaces. A table line is mostly padding: it is skipped eight
// characters at a time.
std::string_view withoutPadding(std::string_view line) {
    size_t end = line.size();
    while (end >= 8 && std::memcmp(line.data() + end - 8, "        ", 8) == 0) end -= 8;
    while (end > 0 && line[end - 1] == ' ') --end;
    return line.substr(0, end);
}

// The station's latest text: its key, the stamp in 7 columns and the text, written over the
// line in place to the table's width.
void writeLatest(std::string& l, std::string_view stamp, std::string_view text) {
    constexpr size_t kText = 17, kWidth = kLatestLen;
    l.resize(kWidth, ' ');
    char* at = l.data();
    stamp = stamp.substr(0, 7);
    std::memcpy(at + 10, stamp.data(), stamp.size());
    std::memset(at + 10 + stamp.size(), ' ', 7 - stamp.size());
    text = text.substr(0, kWidth - kText);
    std::memcpy(at + kText, text.data(), text.size());
    std::memset(at + kText + text.size(), ' ', kWidth - kText - text.size());
}
}  // namespace

void statusTextPath(Station& s, const std::string& line) {
    auto& t = s.tnc;
    int li = s.op.latestIndex;
    if (li < 0) return;  // a killed object of a station never heard: nothing to update
    const std::string& latest = s.tab.LatestList.line(li);
    std::string_view stored = withoutPadding(latest);
    int n = static_cast<int>(line.size()) - t.headerEnd;
    t.duplicate = n >= 0 && right(t.infoField, n) == right(stored, n);
    bool isNew = right(stored, 3) == "NEW";
    if (s.cfg.dxMode && dxClusterText(s, line)) {
        handleDxLine(s, t.infoField, std::string(left(line, t.headerEnd)));
    } else if (t.destPrefix != "ID" || isNew || t.duplicate) {
        // Identification beacons never replace a real beacon text.
        setText(t.logTag, "BCN:");
        // The line keeps its own key: after an object report the source is the object, but
        // the text belongs to the station that sent it.
        s.tab.LatestList.edit(li,
                              [&](std::string& l) { writeLatest(l, s.op.rxStamp, t.infoField); });
        if (!s.cfg.dxMode && !t.duplicate && (s.cfg.bcnsMode || s.op.gridMode)) {
            appendAll(s, latest);
            announceNewest(s);
            setText(t.logTag, "New:");
            s.tone(1200, 3);
        }
    }
    if (t.destPrefix != "ID" || !t.duplicate)
        showListLine(s, latest, "Bcn", s.screens.latest.first);
}

}  // namespace zolt
