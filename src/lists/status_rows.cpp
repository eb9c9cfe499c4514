/*
 * Prints the station's modes and countdowns as fixed-width text on rows 1, 23 and 24, working from
 * the shared Station. The periodic redraw touches row 1 alone, while the setup summary draws all
 * three rows. statusRow1 asks showLinkState first, and a true answer means columns 60 to 80 are
 * taken, so no countdown is printed there. Drawing also changes state: row 1 moves the digipeat
 * watch time on, and row 24 turns transmitting off when there is no TNC.
 */
#include "lists/status_rows.h"

#include <algorithm>
#include <cmath>

#include "forms/number_form.h"
#include "forms/text.h"
#include "platform/net_device.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/gate_link.h"

namespace zolt {

namespace {

// Text columns count from 1 and are 8 pixels wide, so column 46 with length 5 gives x 360 to 399.
// The right edge is held at 639.
void frameArea(Station& s, int row, int col, int len, int colour) {
    auto& g = s.gfx();
    int h = g.cellHeight();
    g.box((col - 1) * 8, (row - 1) * h, std::min(639, (col - 1 + len) * 8 - 1), row * h - 1,
          colour);
}

}  // namespace

// Gives at most two characters, which the 15-column field on row 1 relies on: 150 gives "2m", 600
// or more gives ">9". An overdue time falls in the first branch and loses its sign, so -5 shows
// "5", and the cut to two digits makes -150 show "15".
std::string countdownText(double seconds) {
    double n = basicInt(seconds);
    if (n < 99) return std::string(left(std::to_string(static_cast<long>(std::fabs(n))), 2));
    if (n < 600) return std::to_string(static_cast<long>(basicInt(n / 60))) + "m";
    return ">9";
}

bool showLinkState(Station& s) {
    if (!s.cfg.tncPresent) return false;
    const auto& t = s.tnc;
    std::string text;
    int colour = 12;
    auto* net = platform::netLink(s.tncPort());
    // Order matters: a link that is down hides the restored notice, and that hides the server's
    // login state. net may be null, so each branch that uses it tests it first.
    if (t.linkDown) {
        text = net && net->login() == platform::NetCodec::Login::Refused ? " NET login refused"
               : t.linkEverUp                                            ? " TNC link lost"
                                                                         : " TNC not reachable";
    } else if (t.linkRestoredTime >= 0 && !elapsed(s.now(), t.linkRestoredTime, 15)) {
        text = " TNC link restored";
        colour = 10;
    } else if (net && !net->stateText().empty() &&
               (net->login() != platform::NetCodec::Login::Verified || net->changedWithin(15))) {
        // A server link shows how it is logged in for a while, and for good when it sends
        // nothing.
        text = " " + net->stateText();
        colour = net->login() == platform::NetCodec::Login::Verified ? 10 : 14;
    } else {
        return false;
    }
    s.gfx().printAt(1, 60, padTo(text, 21));
    // Starts at x 404, left of column 60, so the frame also takes in the clock at columns 52 to
    // 59.
    s.gfx().box(404, 0, 639, static_cast<int>(14 * s.op.aspectY), colour);
    return true;
}

void showLinkMessage(Station& s, const std::string& text, int colour) {
    s.gfx().printAt(25, 1, padTo(text, 80));
    frameRow(s, 25, colour);
}

void statusRow1(Station& s) {
    auto& g = s.gfx();
    double now = s.now();
    if (showLinkState(s)) {
        // The countdowns wait with the transmissions while the link is down.
    } else if (s.cfg.tncPresent) {
        bool on = s.sw.xmitEnabled;
        g.printAt(1, 60, on ? " ToGo:" : " OFF! ");
        g.printAt(1, 66, spaces(15));
        // The parts fill 15 columns, three for B and four for each of the others, as in "B75 P2m
        // O>9 M12". A part with nothing pending leaves four blanks.
        std::string go = "B" + countdownText(s.tm.nextBeaconTime - now) + " P" +
                         countdownText(s.tm.nextPosTime - now);
        const auto& o = s.objects;
        go += o.objPending ? " O" + countdownText(o.objNextTime - now) : spaces(4);
        const auto& t = s.traffic;
        go +=
            t.outCount > 0 && t.msgPending ? " M" + countdownText(t.msgNextTime - now) : spaces(4);
        g.printAt(1, 66, left(go, 15));
        g.box(404, 0, 639, static_cast<int>(14 * s.op.aspectY), on ? 12 : 13);
    }
    // A gate's server link beside the TNC's, for good, left of the TNC's frame.
    int gateColour = 0;
    // An empty field draws neither text nor frame. The frame ends at x 399, short of the one that
    // starts at 404.
    if (std::string gate = gateField(s, gateColour); !gate.empty()) {
        g.printAt(1, 46, gate);
        frameArea(s, 1, 46, 5, gateColour);
    }
    if (s.cfg.clockZulu) {
        auto c = s.io.clock().civil();
        g.printAt(1, 52, "At " + zeroPad(c.hour, 2) + zeroPad(c.minute, 2) + "z");
    } else {
        g.printAt(1, 52, " ");
    }
    // The notices from here on share columns, so a later one prints over an earlier one.
    if (s.screens.satfacWatch) {
        // Zero counts as not heard. The difference is taken without its sign, so a clock set far
        // back also reads as quiet.
        bool quiet = s.tnc.satfacTime == 0 || std::fabs(now - s.tnc.satfacTime) >= 800;
        std::string text = quiet ? "SATFAC not heard recently" : "SATFAC HEARD. CONDX GOOD";
        g.printAt(1, 18, text);
        frameArea(s, 1, 18, static_cast<int>(text.size()), quiet ? 12 : 10);
    }
    if (s.cfg.streetsOut) g.printAt(1, 18, spaces(31));
    if (s.op.trackedIndex >= 0) {
        g.printAt(1, 23, " AUTO-TRACK MODE IS ON ");
        frameArea(s, 1, 23, 23, 14);
    }
    if (s.sw.timeSyncPending) g.printAt(1, 17, " WAITING FOR NEXT GPS TIME... ");
    if (s.cfg.dxMode) g.printAt(1, 18, " DX CLUSTER MODE  IS ON  ");

    // Digipeat watch: checked every 15 minutes or so, not at every redraw.
    auto& watch = s.screens.digiWatchTime;
    // Nothing can be heard digipeated while the TNC's link is down, and row 25 says why.
    if (s.cfg.unprotoPath.size() >= 3 && s.cfg.tncPresent && s.sw.xmitEnabled && !s.tnc.linkDown &&
        (now - watch > 12 || watch - now > 900 + 12)) {
        // Set at 1000, this becomes 1900 and the next check is due after 1912. If the clock jumps
        // back to 900, the gap of 1000 exceeds 912 and the check is due at once. The time moves on
        // whether or not the warning is shown.
        watch = now + 900;
        if (elapsed(now, s.tnc.lastOwnPacketTime, 18)) {
            g.printAt(25, 1, " ZOLT did not see a DIGIpeat of your last packet...  ");
            frameRow(s, 25, 12);
        }
    }
}

void statusRow23(Station& s) {
    auto& g = s.gfx();
    const auto& c = s.cfg;
    // The last matching option wins, so wx together with gps ends as gps. Each label is six
    // characters wide, which keeps the fields after it in place.
    std::string label = "| TNC ";
    if (c.wxOn) label = "| wx  ";
    if (c.dfOn != 0) label = "| df  ";
    if (c.spmOn) label = "| spm ";
    if (c.hspOn) label = "| hsp ";
    if (c.gpsOn) label = "| gps ";
    if (c.streetsOut) label = "|strts";
    if (c.spmOn || c.gpsOn || label == "| df  " || c.wxOn || c.streetsOut) label = upper(label);
    std::string row = std::string(s.op.trackedIndex >= 0 ? " ATO " : spaces(5)) + label +
                      (c.screenSaverOn ? "| SCRNSVR " : "| ScrnSvr ") + "|" + numText(c.cwSpeed) +
                      "| P-rate" + numText(c.refreshPeriod) + "/" + numText(c.xmitPeriod) +
                      (c.dgpsOn ? "|DGPS" : "|dgps") + "| MYA " + padTo(s.op.myAlias, 17) +
                      (c.quiet ? "| beeps " : "| BEEPS ");
    g.printAt(23, 1, padTo(row, 80));
    statusRow24(s);
    int h = g.cellHeight();
    // Drawn after the text of both rows; with 14-pixel cells it runs from y 308 to 335.
    g.box(0, 22 * h, 639, 24 * h - 1, 14);
}

void statusRow24(Station& s) {
    auto& g = s.gfx();
    const auto& c = s.cfg;
    const auto& w = s.sw;
    // Clears the switch itself, not just its display.
    if (!c.tncPresent) s.sw.xmitEnabled = false;
    // The first match wins, so spclOnly shows only with bcnsMode on and dxMode off. The four texts
    // are equally wide.
    std::string mode = c.dxMode      ? "| *DX* "
                       : !c.bcnsMode ? "| othr "
                       : w.spclOnly  ? "|*SPCL*"
                                     : "| BCNS ";
    std::string morse = c.cwFreqDx ? "|FREQ" : w.cwEnabled ? "| CW " : "| cw ";
    std::string row = std::string(w.xmitEnabled ? " XMT " : " xmt ") +
                      (w.logOn ? "| LOG " : "| log ") + (w.uplinksOn ? "| UP " : "| up ") +
                      (w.deadReckoning ? "| DR " : "| dr ") + morse +
                      (w.fineFilter ? "| pfl" : "| PFL") + mode + (c.hfBand ? "| HF  " : "| VHF ") +
                      (w.fadeOn ? "|FADE" : "|fade") + "| VIA " + padTo(c.unprotoPath, 24);
    g.printAt(24, 1, padTo(row, 80));
    frameRow(s, 24, 14);
}

void drawStatusRows(Station& s) {
    statusRow1(s);
}

void showSetupSummary(Station& s) {
    statusRow1(s);
    statusRow23(s);
}

}  // namespace zolt
