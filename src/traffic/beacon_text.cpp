#include "traffic/beacon_text.h"

#include "forms/text.h"
#include "lists/list_screens.h"
#include "lists/table_ops.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {
// Room for the text from column 26 to the end of the line.
constexpr int kTextRoom = kLatestLen - 25;

void frameRows24And25(Station& s, int colour) {
    auto& g = s.gfx();
    int h = g.cellHeight();
    g.box(0, 23 * h, platform::Graphics::kWidth - 1, 25 * h - 1, colour);
}
}  // namespace

void showBeaconText(Station& s) {
    auto& g = s.gfx();
    const std::string& own = s.tab.LatestList.line(0);
    g.printAt(24, 1, " Beacon Text is: " + padTo(mid(own, 18, 63), 63));
    g.printAt(25, 1, padTo(mid(own, 81, 46), 46) + spaces(26));
    frameRows24And25(s, 10);
}

void editBeaconText(Station& s) {
    showBeaconText(s);
    // The text may be longer than what is left of the prompt row.
    std::string text = askLine(s, "Enter new Beacon Text... ", kTextRoom, true);
    if (text.empty()) return;
    s.tab.LatestList.edit(0, [&](std::string& own) {
        own = padTo(own, kLatestLen);
        putField(own, 1, 17, padTo(s.cfg.myCall, 9) + " " + padTo(s.op.rxStamp, 7));
        // In grid-square mode columns 18-25 hold the locator, not the time.
        if (mid(own, 25, 1) != "]") putField(own, 18, 25, s.op.ownStamp);
        putField(own, 26, kLatestLen, text);
    });
    if (s.op.gridMode)
        s.tab.PositList.edit(0, [&](std::string& own) { putField(own, 45, kPositLen, text); });
    frameRows24And25(s, 0);
    showBeaconText(s);
    s.sw.beaconInterval = 8;
    s.tm.nextBeaconTime = s.now();
    s.op.latestIndex = 0;
    const std::string& own = s.tab.LatestList.line(0);
    showListLine(s, own, "Bcn", s.screens.latest.first);
    if (!s.cfg.dxMode) appendAll(s, own);
}

}  // namespace zolt
