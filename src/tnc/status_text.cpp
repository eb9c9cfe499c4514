// Beacon and status texts: the latest text of each station and the ALL log of new ones.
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
}  // namespace

void statusTextPath(Station& s, const std::string& line) {
    auto& t = s.tnc;
    int li = s.op.latestIndex;
    if (li < 0) return;  // a killed object of a station never heard: nothing to update
    const std::string& latest = s.tab.LatestList.line(li);
    std::string_view stored = trailingTrimmed(latest);
    int n = static_cast<int>(line.size()) - t.headerEnd;
    t.duplicate = n >= 0 && right(t.infoField, n) == right(stored, n);
    bool isNew = right(stored, 3) == "NEW";
    if (s.cfg.dxMode && dxClusterText(s, line)) {
        handleDxLine(s, t.infoField, std::string(left(line, t.headerEnd)));
    } else if (t.destPrefix != "ID" || isNew || t.duplicate) {
        // Identification beacons never replace a real beacon text.
        setText(t.logTag, "BCN:");
        // The line keeps its own key: after an object report the source is the object, but
        // the text belongs to the station that sent it. The rest is written in the room the
        // line already has.
        std::string_view stamp = left(s.op.rxStamp, 7);
        s.tab.LatestList.edit(li, [&](std::string& l) {
            l.resize(10, ' ');
            l.append(stamp);
            l.append(7 - stamp.size(), ' ');
            l.append(t.infoField);
            l.resize(kLatestLen, ' ');
        });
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
