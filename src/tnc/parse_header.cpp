// The header test of a monitored line: who sent it, to whom, and whether the station cares.
#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/today_dispatch.h"
#include "weather/wx_decode.h"

namespace zolt {

namespace {
bool interestingDest(std::string_view prefix) {
    static constexpr std::string_view kPrefixes[] = {"BE", "MA", "ID", "CQ", "DF", "SK",
                                                     "QS", "GP", "WX", "SP", "ZO"};
    if (prefix.size() != 2) return false;
    for (std::string_view p : kPrefixes)
        if (p[0] == prefix[0] && p[1] == prefix[1]) return true;
    return false;
}

// A raw weather packet from a station listed as a weather station updates its line in place.
void weatherPacket(Station& s, int& accept) {
    auto& t = s.tnc;
    t.logTag = "WX:";
    std::string wx = decodeWeatherPacket(s, t.infoField, 99);
    findPosit(s, t.sourceKey);
    int i = s.op.positIndex;
    if (i <= 0 || mid(s.tab.PositList.line(i), 44, 1) != "_") return;
    s.tab.PositList.edit(i, [&](std::string& line) {
        putField(line, 11, 25, padTo(s.op.rxStamp, 7) + padTo(s.op.ownStamp, 8));
        putField(line, 44, kPositLen, wx);  // columns 44 on: no older comment stays behind it
        putCols(line, 63, "remote)       ");
    });
    accept = kAcceptWeatherStored;
}
}  // namespace

int parseHeader(Station& s, std::string& line, int length) {
    auto& t = s.tnc;
    int accept = kAcceptIgnore;
    t.logTag = "To?";
    t.sourceEnd = find(line, '>', 4) - 1;
    if (t.sourceEnd < 3 || t.sourceEnd > 9) {
        t.logTag = "No>:";
        return t.acceptCode = accept;
    }
    std::string source(left(line, t.sourceEnd));
    if (!source.empty() && source.back() == '*') source.pop_back();
    if (rtrim(source).empty()) {
        // Blanks name no station: stored, the entry would have no key to find it by.
        t.logTag = "No>:";
        return t.acceptCode = accept;
    }
    t.sourceKey = stationKey(source);
    if (t.sourceKey == left(s.tab.PositList.line(0), 10)) {
        t.logTag = "My:";
        t.lastOwnPacketTime = s.now();
        return t.acceptCode = accept;
    }
    t.headerEnd = find(line, ':', 7);
    if (t.headerEnd < 7 || t.headerEnd > length - 3) {
        t.logTag = "Hdr?";
        return t.acceptCode = accept;
    }
    t.infoField.assign(colsFrom(line, t.headerEnd + 1));
    if (s.cfg.tncAea) {
        // AEA TNCs print the digipeaters between ">" signs: the destination follows the last.
        for (;;) {
            int next = find(line, '>', t.sourceEnd + 1 + 5);
            if (next == 0 || next > t.headerEnd) break;
            t.sourceEnd = next - 1;
        }
    }
    t.destPrefix = std::string(mid(line, t.sourceEnd + 2, 2));
    std::string_view dest4 = mid(line, t.sourceEnd + 2, 4);
    if (dest4 == "DGPS") {
        s.gfx().printAt(1, 60, " DGPS ACTIVE ON FREQ");
        frameRow(s, 1, 11);
        // Corrections go to the GPS as they came; they are not text for the TNC.
        if (s.cfg.dgpsOn && s.cfg.gpsOn) s.auxPort().write(t.infoField);
        if (mid(line, t.headerEnd + 20, 1) == ".") accept = kAcceptProcess;
    }
    if (interestingDest(t.destPrefix)) accept = kAcceptProcess;
    if (s.sw.spclOnly) {
        accept = kAcceptIgnore;
        if (dest4 == "SPCL" || upper(mid(line, t.headerEnd + 10, 4)) == ":ACK")
            accept = kAcceptProcess;
    }
    if (!s.cfg.bcnsMode) accept = kAcceptProcess;
    // Today's stations put their software or an encoded position in the destination.
    if (accept == kAcceptIgnore && !s.sw.spclOnly && todayFormHeard(s, line))
        accept = kAcceptProcess;
    if ((t.infoField.size() == 14 && t.infoField[0] == '*') || left(t.infoField, 1) == "#")
        weatherPacket(s, accept);
    return t.acceptCode = accept;
}

}  // namespace zolt
