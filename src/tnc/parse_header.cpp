// The header test of a monitored line: who sent it, to whom, and whether the station cares.
#include <algorithm>
#include <cstring>

#include "forms/text.h"
#include "lists/table_ops.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/today_dispatch.h"
#include "weather/wx_decode.h"

namespace zolt {

namespace {
// The destinations every station takes: BE MA ID CQ DF SK QS GP WX SP ZO.
bool interestingDest(std::string_view prefix) {
    if (prefix.size() != 2) return false;
    char second = prefix[1];
    switch (prefix[0]) {
        case 'B':
            return second == 'E';
        case 'M':
            return second == 'A';
        case 'I':
            return second == 'D';
        case 'C':
            return second == 'Q';
        case 'D':
            return second == 'F';
        case 'S':
            return second == 'K' || second == 'P';
        case 'Q':
            return second == 'S';
        case 'G':
            return second == 'P';
        case 'W':
            return second == 'X';
        case 'Z':
            return second == 'O';
        default:
            return false;
    }
}

// The station's key of a call of at most 10 characters (as stationKey writes it), in the
// room the key already has.
void writeKey(std::string& key, std::string_view call) {
    key.resize(10);
    std::memcpy(key.data(), call.data(), call.size());
    std::memset(key.data() + call.size(), ' ', 10 - call.size());
}

// A raw weather packet from a station listed as a weather station updates its line in place.
void weatherPacket(Station& s, int& accept) {
    auto& t = s.tnc;
    setText(t.logTag, "WX:");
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
    setText(t.logTag, "To?");
    // The source call: up to the first ">" from column 4 on, which must be in columns 4-10.
    // Only those columns are searched; a line refused here is searched whole for the value
    // it leaves behind.
    const char* text = line.data();
    const size_t size = line.size();
    const void* gt =
        size > 3 ? std::memchr(text + 3, '>', std::min<size_t>(size, 10) - 3) : nullptr;
    if (!gt) {
        t.sourceEnd = find(line, '>', 4) - 1;
        setText(t.logTag, "No>:");
        return t.acceptCode = accept;
    }
    t.sourceEnd = static_cast<int>(static_cast<const char*>(gt) - text);
    std::string_view source(text, static_cast<size_t>(t.sourceEnd));
    if (source.back() == '*') source.remove_suffix(1);
    if (source.find_first_not_of(' ') == std::string_view::npos) {
        // Blanks name no station: stored, the entry would have no key to find it by.
        setText(t.logTag, "No>:");
        return t.acceptCode = accept;
    }
    writeKey(t.sourceKey, source);
    if (std::string_view(t.sourceKey) == left(s.tab.PositList.line(0), 10)) {
        setText(t.logTag, "My:");
        t.lastOwnPacketTime = s.now();
        return t.acceptCode = accept;
    }
    // The header ends at the first ":" from column 7 on.
    const void* colon = size > 6 ? std::memchr(text + 6, ':', size - 6) : nullptr;
    t.headerEnd = colon ? static_cast<int>(static_cast<const char*>(colon) - text) + 1 : 0;
    if (t.headerEnd < 7 || t.headerEnd > length - 3) {
        setText(t.logTag, "Hdr?");
        return t.acceptCode = accept;
    }
    setText(t.infoField, colsFrom(line, t.headerEnd + 1));
    if (s.cfg.tncAea) {
        // AEA TNCs print the digipeaters between ">" signs: the destination follows the last.
        for (;;) {
            int next = find(line, '>', t.sourceEnd + 1 + 5);
            if (next == 0 || next > t.headerEnd) break;
            t.sourceEnd = next - 1;
        }
    }
    setText(t.destPrefix, mid(line, t.sourceEnd + 2, 2));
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
