/*
 * Times the station's own packets and hands them to the TNC. transmitJob runs the periodic pass:
 * beacon first, then position report, objects and messages. Beacon and report each have a due time
 * and an interval that grows with repeated sending, and both stay due while the link is down. An X
 * in lastKey overrides the due times and the transmit switch until the end of the pass clears it.
 */
#include "tnc/transmit.h"

#include <algorithm>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "objects/object_uplink.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/tnc_link.h"
#include "tnc/today_sending.h"
#include "traffic/messages.h"

namespace zolt {

namespace {
constexpr double kObjectPause = 600;

bool keyX(const Station& s) {
    return s.op.lastKey == "X";
}

// The TNC's answer is consumed; frames it printed meanwhile are kept for the decoder.
void shortRead(Station& s) {
    readTncReply(s, 1);
}

bool sensorFed(const Station& s) {
    const auto& c = s.cfg;
    return c.gpsOn || c.spmOn || c.loranOn || c.wxOn || c.dfOn != 0;
}

// Everything of the report except its time digits (characters 2-7).
bool reportChanged(const std::string& now, const std::string& before) {
    return mid(now, 8, 34) != mid(before, 8, 34) || colsFrom(now, 53) != colsFrom(before, 53);
}
}  // namespace

void refreshOwnStamp(Station& s) {
    s.tab.PositList.edit(0, [&](std::string& own) {
        putField(own, 11, 16, mid(s.op.ownStamp, 2, 6));
        putField(own, 18, 25, s.op.ownStamp);
    });
}

void sendBeacon(Station& s) {
    auto& sw = s.sw;
    if (tncLinkDown(s)) return;  // still due when the link is back
    if (!keyX(s) && !(s.now() > s.tm.nextBeaconTime)) return;
    sendTncRaw(s, kCtrlC);
    tncWait(s, 0.02);
    tncSendStep(s);
    commandModeCheck(s);
    sendTnc(s, "MYCALL " + rtrim(left(s.tab.PositList.line(0), 9)));
    shortRead(s);
    sendTnc(s, "D");  // drops any connection
    tncWait(s, 0.02);
    shortRead(s);
    // sendPositionReport queues its BT command for this point, where the TNC is taking commands.
    // The exchange empties the slot, so the command goes out once.
    if (!s.tnc.pendingTncCommand.empty()) {
        sendTnc(s, std::exchange(s.tnc.pendingTncCommand, {}));
        shortRead(s);
    }
    // After conv the TNC takes each line as text for the air, so every command has to come before
    // it.
    sendTnc(s, "conv");
    tncWait(s, 0.1);
    sendTnc(s, rtrim(colsFrom(s.tab.LatestList.line(0), 18)));
    // Lost on the way: it goes again when the link is back.
    if (keyX(s) || tncLinkDown(s)) return;
    // From 8 the interval runs 18, 38, 78 and so on up to maxBeaconPeriod. A forced send has
    // returned above and moves neither interval nor due time.
    sw.beaconInterval = std::min(2 + 2 * sw.beaconInterval, s.cfg.maxBeaconPeriod);
    s.tm.nextBeaconTime = s.now() + sw.beaconInterval;
}

void sendPositionReport(Station& s) {
    if (tncLinkDown(s)) return;
    if (!keyX(s) && !(s.now() > s.tm.nextPosTime)) return;
    auto& sw = s.sw;
    const auto& own = s.tab.PositList.line(0);
    std::string_view speedText = cols(own, 49, 51);
    double speed = valueOf(speedText);
    // With a '%' in columns 49-51 or a P in column 45 those columns are not read as a speed, and
    // the station counts as standing still.
    if (speedText.find('%') != std::string_view::npos || mid(own, 45, 1) == "P") speed = 0;
    if (!s.cfg.spmOn && !s.cfg.gpsOn && !s.op.gridMode) {
        bool autoFix = right(rtrim(own), 6) == "(auto)";
        if (autoFix || (mid(own, 44, 1) != "_" && speed == 0))
            refreshOwnStamp(s);
        else if (s.op.currentScreen == "MAP")
            plotStation(s, own, s.tab.positMarked[0] != 0, false, false);  // dead reckoning
    }
    std::string report =
        s.op.gridMode      ? rtrim(std::string(cols(own, 18, 25)) + std::string(colsFrom(own, 45)))
        : s.cfg.todayForms ? todayOwnReport(own)
                           : rtrim(colsFrom(own, 18));
    tncSendStep(s);
    // A position of 0000.00 is not sent, but the schedule below still moves on.
    if (cols(own, 26, 32) != "0000.00") sendTnc(s, report);
    // Returning before lastOwnReport is stored keeps the report due and a change still counted as
    // a change.
    if (tncLinkDown(s)) return;
    if (reportChanged(report, s.tnc.lastOwnReport)) {
        sw.posInterval = sensorFed(s) ? s.cfg.xmitPeriod : 8;
        // The TNC's own beacon then carries the position after the program quits.
        // In today's form without "=": nobody answers messages once the program has quit.
        s.tnc.pendingTncCommand =
            (s.cfg.todayForms ? "BT !" : "BT /") + std::string(colsFrom(report, 2));
    } else {
        // An X send keeps the interval, apart from the cap, but the due time below is still
        // counted from now.
        if (!keyX(s)) sw.posInterval = 2 + 2 * sw.posInterval;
        sw.posInterval = std::min(sw.posInterval, s.cfg.maxBeaconPeriod);
    }
    s.tnc.lastOwnReport = report;
    s.tm.nextPosTime = s.now() + sw.posInterval;
}

void transmitJob(Station& s) {
    double now = s.now();
    // A clock below that of the last pass means the day has turned. Due times left from yesterday
    // would otherwise stay ahead of the clock for most of the new day.
    if (now < s.tnc.lastTransmitRun) {
        // Midnight: every schedule counts again from 0.
        s.tm.nextBeaconTime = s.sw.beaconInterval;
        s.tm.nextPosTime = s.sw.posInterval;
        correctMessagesAtMidnight(s);
        for (size_t i = 0; i < s.tab.positXmitTime.size(); ++i)
            s.tab.positXmitTime[i] = s.tab.positXmitInterval[i];
    }
    s.tnc.lastTransmitRun = now;
    if (keyX(s) || s.sw.xmitEnabled) {
        sendBeacon(s);
        sendPositionReport(s);
        deferObjects(s, s.now() + kObjectPause);
        for (int i = 1; i <= s.tab.positCount; ++i) {
            std::string_view type = mid(s.tab.PositList.line(i), 18, 1);
            transmitObject(s, i, type.empty() ? ' ' : type[0]);
        }
        sendPendingMessages(s);
    }
    // Cleared only after sendPendingMessages, which reads the key too; left standing, it would
    // force the next pass as well.
    s.op.lastKey.clear();
}

void transmitNow(Station& s) {
    s.op.lastKey = "X";
    transmitJob(s);
}

}  // namespace zolt
