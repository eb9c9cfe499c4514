#include "traffic/bulletins.h"

#include <algorithm>
#include <vector>

#include "forms/text.h"
#include "lists/list_screens.h"
#include "map/map_draw.h"
#include "station/station.h"
#include "traffic/messages.h"

namespace zolt {

namespace {
constexpr int kMaxBulletins = 23;
constexpr int kWorkSlot = 24;
constexpr int kLineLen = 80;
}  // namespace

std::string trafficKey(std::string_view senderKey, std::string_view addressee) {
    return padTo(std::string(right(rtrim(senderKey), 4)) + ">" + std::string(right(addressee, 4)),
                 9);
}

int storeBulletin(Station& s, const std::string& line, int headerEnd, const std::string& senderKey,
                  const std::string& addressee) {
    auto& t = s.traffic;
    auto& list = t.BulletinList;
    const std::string key = trafficKey(senderKey, addressee);
    // The text runs from the colon after the addressee up to the message number, if any.
    const int colon = headerEnd + 10;
    const int brace = find(line, '{', colon);
    std::string text(brace > 0 ? mid(line, colon, brace - colon) : colsFrom(line, colon));
    list[kWorkSlot] = padTo(key + text, kLineLen);
    const std::string& fresh = list[kWorkSlot];

    int insertAt = 1, replaced = 0;
    for (int i = 1; i <= t.bulletinCount; ++i) {
        if (list[i] == fresh) return 0;  // heard before
        if (fresh > list[i]) insertAt = i + 1;
        if (left(list[i], 9) == key) {
            // The same sender's bulletin of that identifier again: it keeps its slot.
            replaced = insertAt = i;
            break;
        }
    }
    t.newBulletin = true;
    if (replaced == 0) {
        t.bulletinCount = std::min(t.bulletinCount + 1, kMaxBulletins);
        // A full list loses its last line; a line sorting after all 23 is not kept.
        for (int j = t.bulletinCount; j >= insertAt + 1; --j) list[j] = list[j - 1];
    }
    if (insertAt <= kMaxBulletins) list[insertAt] = fresh;
    return replaced;
}

void storeOwnBulletin(Station& s, const std::string& outgoingLine) {
    storeBulletin(s, outgoingLine, 0, std::string(left(s.tab.PositList.line(0), 10)),
                  messageAddressee(outgoingLine, 0));
}

void showBulletins(Station& s) {
    auto& g = s.gfx();
    auto& t = s.traffic;
    g.cls();
    s.op.currentScreen = "BLTNS";
    t.trafficShown = false;
    g.fillBox(0, 0, platform::Graphics::kWidth - 1, mapdraw::px(32 * s.op.aspectY) - 1, 13);
    g.printAt(2, 3, " BULLETINS OF GENERAL INTEREST  ");
    g.printAt(2, 52, " alt-E to ERASE Bltns ");
    std::vector<std::string> lines;
    for (int i = 1; i <= t.bulletinCount; ++i) {
        // A blank line before each sender's group.
        if (left(t.BulletinList[i], 4) != left(t.BulletinList[i - 1], 4)) lines.emplace_back();
        lines.push_back(padTo(t.BulletinList[i], kLineLen));
    }
    printLines(s, 4, lines);
    t.newBulletin = false;
}

void eraseBulletins(Station& s) {
    s.traffic.bulletinCount = 0;
    showBulletins(s);
}

}  // namespace zolt
