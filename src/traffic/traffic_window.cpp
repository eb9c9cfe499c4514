/*
 * Draws the traffic window, which ends on row 23 with the outgoing lines above the incoming ones.
 * Its top follows from the two counts, and rows that would fall above row 1 are left out.
 * showTraffic prints the incoming lines only on the VIEW screen or while trafficShown is false, so
 * code that adds one clears that flag first.
 */
#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"
#include "traffic/messages.h"

namespace zolt {

namespace {
// A line as the window shows it: without its "{n" number.
std::string withoutNumber(const std::string& line) {
    if (line.size() >= 2 && line[line.size() - 2] == '{') return line.substr(0, line.size() - 2);
    return line;
}
}  // namespace

int trafficTopRow(const Station& s) {
    // With 2 incoming and 3 outgoing lines the top is row 19: outgoing on 19 to 21, incoming on 22
    // and 23.
    return 24 - s.traffic.inCount - s.traffic.outCount;
}

void showTraffic(Station& s) {
    auto& t = s.traffic;
    auto& g = s.gfx();
    if (s.op.currentScreen == "MAIL") {
        g.cls();
        // The changed case no longer equals "MAIL", so collectTraffic stops scrolling new mail
        // through the window.
        s.op.currentScreen = "mail";
    }
    int row = trafficTopRow(s);
    for (int i = 1; i <= t.outCount; ++i)
        if (row + i - 1 >= 1)
            g.printAt(row + i - 1, 1, "To " + padTo(withoutNumber(t.OutgoingList[i]), 77));
    if (s.op.currentScreen == "VIEW" || !t.trafficShown) showIncoming(s);
    frameOutgoing(s, 13);
}

void showIncoming(Station& s) {
    auto& t = s.traffic;
    auto& g = s.gfx();
    int row = 24 - t.inCount;
    for (int i = 1; i <= t.inCount; ++i)
        if (row + i - 1 >= 1)
            g.printAt(row + i - 1, 1, "Fm " + padTo(withoutNumber(t.IncomingList[i]), 77));
    int h = g.cellHeight();
    if (t.inCount + t.outCount > 0)
        g.box(0, (trafficTopRow(s) - 1) * h, platform::Graphics::kWidth - 1, 23 * h - 1, 13);
    t.trafficShown = true;
}

void frameOutgoing(Station& s, int colour) {
    auto& t = s.traffic;
    auto& g = s.gfx();
    int h = g.cellHeight();
    if (t.outCount > 0)
        g.box(0, (trafficTopRow(s) - 1) * h, platform::Graphics::kWidth - 1,
              (23 - t.inCount) * h - 1, colour);
    // The chirp that says the window changed sounds even with beeps off.
    s.io.speaker().tone(1000, 3);
}

}  // namespace zolt
