// DX cluster lines by kind; the cluster's user database; the spot filter.
#include "dx/dx_cluster.h"

#include "dx/dx_lines.h"
#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "map/map_keys.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/positions.h"
#include "traffic/mail.h"

namespace zolt {

namespace {

constexpr const char* kNoUser = "xxxx";

// "N0ABC de KD9XYZ: text": one user talking to another through the cluster, kept as mail.
void handleTalkLine(Station& s, const std::string& info, const std::string& header, int de) {
    int colon = find(info, ": ", de + 1);
    if (colon <= 12 || colon >= de + 12) return;
    std::string line = header + info;
    while (!line.empty() && line.back() == '\a') line.pop_back();
    int h = static_cast<int>(header.size());
    std::string talker = padTo(cols(info, de + 4, colon - 1), 10);
    std::string addressee(left(info, de - 1));
    collectTraffic(s, line, h, talker, addressee, h + colon);
}

bool isHemisphere(std::string_view c, const char* letters) {
    return c.size() == 1 && std::string_view(letters).find(c[0]) != std::string_view::npos;
}

bool allDigits(std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// "Location     : 38 58 N 076 29 W" after a "User" line: the user's position, to the minute.
void handleLocationLine(Station& s, const std::string& info) {
    auto& dx = s.dx;
    if (dx.userCall == kNoUser) return;
    std::string call = dx.userCall;
    dx.userCall = kNoUser;
    int sp = find(info, ' ', 19);
    std::string latDeg(cols(info, 16, 17)), latMin(cols(info, 19, 20));
    std::string ns(mid(info, sp + 1, 1));
    std::string lonDeg(mid(info, sp + 3, 3)), lonMin(mid(info, sp + 7, 2));
    int sp2 = find(info, ' ', sp + 7);
    std::string ew(mid(info, sp2 + 1, 1));
    // Degrees written without their leading zeros (" 76") read as they are meant.
    for (auto* t : {&latDeg, &latMin, &lonDeg, &lonMin})
        for (char& c : *t)
            if (c == ' ') c = '0';
    // A line cut short or of another layout would place the user anywhere: it is dropped.
    if (sp == 0 || sp2 == 0 || !allDigits(latDeg + latMin + lonDeg + lonMin) ||
        latDeg.size() != 2 || latMin.size() != 2 || lonDeg.size() != 3 || lonMin.size() != 2 ||
        !isHemisphere(ns, "NS") || !isHemisphere(ew, "WE"))
        return;
    std::string key = stationKey(call);
    findPosit(s, key);
    if (s.op.positIndex == 0) return;  // the own line keeps the own position
    if (s.op.positIndex == -1) addPosit(s, key);
    s.tnc.pendingPositLine = key + padTo(s.op.rxStamp, 7) + "*DXbase/" + latDeg + latMin + ".  " +
                             ns + "/" + lonDeg + lonMin + ".  " + ew + "? From Cluster Database";
    storePosition(s);
}

}  // namespace

void handleDxLine(Station& s, const std::string& info, const std::string& header) {
    std::string_view start = left(info, 6);
    if (start == "DX de " || start == "To All" || start == "To LOC" || start == "WX de " ||
        start == "WWV de") {
        handleSpotLine(s, info, header, start == "DX de ");
        return;
    }
    if (cols(info, 46, 47) == "Z ") {
        handleDxMailLine(s, info);
        return;
    }
    int de = find(info, " de ", 5);
    if (de > 4 && de < 11) {
        handleTalkLine(s, info, header, de);
        return;
    }
    if (start == "User  ") {
        int sp = find(info, ' ', 17);
        std::string call(sp > 0 ? cols(info, 16, sp - 1) : colsFrom(info, 16));
        s.dx.userCall = call.empty() ? kNoUser : call;
    } else if (start == "Locati") {
        handleLocationLine(s, info);
    }
}

void dxIdleStep(Station& s) {
    if (s.dx.mailUnsorted) sortDxMail(s);
}

void selectSpotFilter(Station& s) {
    std::string a =
        upper(askLine(s, "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs"));
    s.cfg.dxSpotFilter = left(a, 1) == "H" ? 1 : left(a, 1) == "V" ? 2 : 0;
    s.op.lastKey = "A";
    showAllList(s);
}

void allDxCalls(Station& s) {
    if (!s.cfg.dxMode) return;
    s.op.centerLat = 15;
    s.op.centerLon = 0;
    s.op.viewRange = 8192;
    drawMapWithAll(s, false);
}

}  // namespace zolt
