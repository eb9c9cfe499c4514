// The first-run dialogue: every question on the prompt row, an empty answer keeps the default
// shown in brackets.
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "setup/config.h"
#include "setup/owner_calls.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/transmit.h"

namespace zolt {

namespace {

// The first character of an answer in upper case, 0 for an empty answer.
char choice(std::string_view answer) {
    std::string a = upper(ltrim(answer));
    return a.empty() ? '\0' : a[0];
}

// A typed number: optional sign, digits with at most one point, nothing else but blanks.
bool isNumber(std::string_view answer) {
    std::string a = trim(answer);
    size_t i = 0;
    if (i < a.size() && (a[i] == '-' || a[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < a.size(); ++i) {
        if (a[i] >= '0' && a[i] <= '9') {
            digits = true;
        } else if (a[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required: -5 and .5 are numbers, while an empty answer, a lone sign, a
    // lone point and "5 EST" are not.
    return digits;
}

void askTnc(Station& s) {
    Settings& c = s.cfg;
    std::string port = askLine(s, "COM(1), COM(2), or (N)one for TNC (1)");
    if (choice(port) == 'N') {
        c.tncPresent = false;
        c.tncPort = "NONE";
        // Without a TNC there is nothing to transmit through, and the remaining TNC questions are
        // skipped.
        s.sw.xmitEnabled = false;
        return;
    }
    c.tncPresent = true;
    // Any answer but 2 keeps the COM1: that newUserSetup has set beforehand.
    if (trim(port) == "2") c.tncPort = "COM2:";
    std::string baud = askLine(s, "TNC baud rate (9600)");
    if (!trim(baud).empty()) c.tncBaud = trim(baud);
    if (choice(askLine(s, "Band HF or VHF (VHF)")) == 'H') {
        c.hfBand = true;
        c.unprotoPath = "NONE";
    }
    char kind = choice(askLine(s, "Type of TNC (AEA, KAM or TAPR)"));
    // TAPR or an empty answer sets neither flag.
    if (kind == 'A') c.tncAea = true;
    if (kind == 'K') c.tncKam = true;
}

void askClock(Station& s) {
    Settings& c = s.cfg;
    c.timeZone = -5;
    c.clockZulu = false;
    if (choice(askLine(s, "PC clock in (Z)ulu or (L)ocal? (L)")) == 'Z') c.clockZulu = true;
    std::string zone = askLine(s, "Enter Time Zone (-5 if EST, -8 if PST etc)");
    if (isNumber(zone)) {
        double z = valueOf(zone);
        // An answer such as EST, or one from 12 hours up either way, keeps the -5 set above.
        if (z > -12 && z < 12) c.timeZone = static_cast<float>(z);
    }
}

void askSensor(Station& s) {
    Settings& c = s.cfg;
    std::string port =
        trim(askLine(s, "COM(1), COM(2), or (N)one connected to GPS/LORAN/WX/DF (N)"));
    if (port != "1" && port != "2") {
        c.auxPort = "NONE";
        return;
    }
    c.auxPort = port == "1" ? "COM1:" : "COM2:";
    // askTnc has to run first, as it settles tncPort. With the TNC on COM1: the answer 1 is a
    // conflict; with no TNC tncPort is NONE and both ports are free.
    if (c.auxPort == c.tncPort) {
        promptRow(s);
        s.gfx().print("*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
        // Long enough to be read before the map replaces it.
        pause(s, 2);
        // One serial line cannot carry both; the sensor is not used at all.
        c.auxPort = "NONE";
        return;
    }
    char device = choice(
        askLine(s, "(W)eather station, (D)opplerDF or (G)PS/LORAN connected to " + c.auxPort));
    if (device == 'W') {
        c.wxOn = true;
        c.auxBaud = "2400";
        c.refreshPeriod = 20;
        std::string gauge = trim(askLine(s, "RainGuage in 100ths, 10ths or none (100,10, or 0)"));
        // Anything other than 100 or 10 counts as no rain gauge.
        c.rainGauge = gauge == "100" ? 100 : gauge == "10" ? 10 : 0;
    } else if (device == 'D') {
        c.dfOn = -1;
        c.auxBaud = "2400";
        c.refreshPeriod = 10;
        // Only D changes the values just set; an empty answer keeps 2400 baud and -1.
        if (choice(askLine(s, "(D)oppler Systems or VORKA design")) == 'D') {
            c.auxBaud = "300";
            c.dfOn = 99;
        }
    } else {
        // Every answer but W and D ends here, the empty one included, so GPS is the default
        // device.
        c.gpsOn = true;
        c.xmitPeriod = 300;
        std::string baud = trim(askLine(s, " NMEA-0183 baudrate (4800)"));
        c.auxBaud = baud.empty() ? "4800" : baud;
    }
    askSensorPeriods(s);
}

}  // namespace

void newUserSetup(Station& s) {
    auto& g = s.gfx();
    Settings& c = s.cfg;
    g.printAt(1, 60, spaces(21));
    frameRow(s, 1, 14);

    std::string call = askLine(s, "Enter your  CALLSIGN or USERID ?  ");
    if (call.size() < 3) call = "NOCALL";
    c.myCall = padTo(upper(call), 9);

    // These defaults come before the questions because the ask functions mostly store only an
    // answer that differs from the default.
    c.tncBaud = "9600";
    c.portMode = "TNC";
    c.tncPort = "COM1:";
    c.auxPort = "COM2:";
    c.unprotoPath = "RELAY";
    askTnc(s);
    askClock(s);
    askSensor(s);

    // Has to follow askClock, so that the stamps in both lines below are made with the clock
    // settings just given.
    refreshStamps(s);
    // Both lines share these 25 columns: 9 for the callsign, a blank, 7 for rxStamp and 8 for
    // ownStamp. The time therefore starts at column 11, where loadConfig later renews it.
    std::string head = c.myCall + " " + padTo(s.op.rxStamp, 7) + padTo(s.op.ownStamp, 8);
    s.tab.PositList.set(0, padTo(head + "0000.00N/00000.00W/NewUser", kPositLen));
    s.tab.LatestList.set(0, padTo(head + "ZOLT " + s.op.versionText + " on line.", kLatestLen));
    // The position is still all zeros, so the map opens at its widest range, centered on 0, 0.
    s.op.centerLat = 0;
    s.op.centerLon = 0;
    s.op.viewRange = 8192;
    s.op.cursorLat = 0;
    s.op.cursorLon = 0;
    s.op.newUser = true;
    redrawMap(s);
}

}  // namespace zolt
