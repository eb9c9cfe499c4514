/*
 * Turns the settings into a list of text lines and back, and reads and writes that list as the
 * file named in op.cfgName. A setting is known by its place in the list alone, so configLines and
 * applyConfigLines have to name the same settings in the same order. Loading goes from readLines
 * through applyConfigLines, which repairs values out of range, to fresh time stamps; a failure is
 * left in op.errNum for the caller. Saving asks for a file name extension first and ends by making
 * the current view the home view.
 */
#include "setup/config.h"

#include <algorithm>

#include "files/save_failure.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "setup/field_reader.h"
#include "station/error_trap.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/gate_link.h"
#include "tnc/transmit.h"

namespace zolt {

namespace {

constexpr int kViewKeys[4] = {3, 5, 7, 9};
constexpr std::string_view kMaxPeriodNote = ", Maximum time period between packets";

std::string num(double v) {
    return numText(v);
}
std::string flag(bool on) {
    return numText(flagValue(on));
}
// A setting read as a field that holds a comma or begins with blanks came in quotes; it goes
// out in them too, or the next start would read it only up to the comma, or without the blanks.
std::string textField(const std::string& text) {
    std::string t = rtrim(text);
    bool needsQuotes = t.find(',') != std::string::npos || (!t.empty() && t[0] == ' ');
    // A,B goes out as "A,B" in quotes. A text that already holds a quote goes out bare, because
    // nothing here escapes one.
    if (!needsQuotes || t.find('"') != std::string::npos) return t;
    return '"' + t + '"';
}

void clampTo(float& v, float lo, float hi) {
    v = std::clamp(v, lo, hi);
}

// Numbers of a hand-edited file far outside what the settings mean (1e20, -1e20) would
// overflow every conversion to whole numbers later (countdowns, stamps, screen positions):
// they are brought to the nearest value that still means something.
void keepInRange(Station& s) {
    Settings& c = s.cfg;
    OpState& o = s.op;
    clampTo(o.centerLat, -90, 90);
    clampTo(o.centerLon, -180, 180);
    clampTo(o.viewRange, 0.125f, 8192);
    constexpr float kDay = 86400;
    // Zero passes here; the lower limit of 10 seconds for xmitPeriod is set by applyConfigLines
    // before this runs.
    for (float* period : {&c.maxBeaconPeriod, &c.refreshPeriod, &c.xmitPeriod})
        clampTo(*period, 0, kDay);
    // Beyond a day either way no clock is meant; the built-in zone is.
    if (!(c.timeZone > -24 && c.timeZone < 24)) c.timeZone = -5;
    clampTo(c.cwSpeed, 0, 99);
    clampTo(c.rainGauge, 0, 100);
    clampTo(c.dfOn, -1, 99);
    clampTo(c.dxSpotFilter, 0, 2);
    clampTo(c.windAlarm, 0, 999);
    for (int k : kViewKeys) {
        MapView& v = c.savedViews[k];
        clampTo(v.lat, -90, 90);
        clampTo(v.lon, -180, 180);
        // A saved view may keep the range 0, while the current view needs at least 0.125.
        clampTo(v.range, 0, 8192);
    }
}

}  // namespace

std::vector<std::string> configLines(const Station& s) {
    const Settings& c = s.cfg;
    const OpState& o = s.op;
    std::vector<std::string> l;
    l.reserve(kConfigLines);
    l.push_back(rtrim(s.tab.PositList[0]));  // 1
    l.push_back(rtrim(s.tab.LatestList[0]));
    l.push_back(textField(c.mapListName));
    l.push_back(textField(c.tncPort));
    l.push_back(textField(c.portMode));  // 5
    l.push_back(flag(c.tncAea));
    l.push_back(flag(c.tncKam));
    l.push_back(flag(c.tncPresent));
    l.push_back(textField(c.tncBaud));
    l.push_back(flag(c.loranOn));  // 10
    l.push_back(num(o.centerLat));
    l.push_back(num(o.centerLon));
    l.push_back(num(o.viewRange));
    // The note follows the number after a comma, so it is a second field of the line and does not
    // disturb reading the number.
    l.push_back(num(c.maxBeaconPeriod) + std::string(kMaxPeriodNote));
    l.push_back(rtrim(c.unprotoPath));  // 15
    l.push_back(textField(c.cfgReservedText));
    l.push_back(flag(c.hfBand));
    l.push_back(flag(c.gpsOn));
    l.push_back(textField(c.auxPort));
    l.push_back(flag(c.spmOn));  // 20
    l.push_back(flag(c.hspOn));
    l.push_back(textField(c.auxBaud));
    l.push_back(flag(c.wxOn));
    l.push_back(num(c.rainGauge));
    l.push_back(num(c.dfOn));  // 25
    l.push_back(flag(c.streetsOut));
    l.push_back(num(c.refreshPeriod));
    l.push_back(num(c.xmitPeriod));
    l.push_back(flag(c.dgpsOn));
    // These are carried through from file to file so that the lines after them keep their numbers.
    for (int i = 0; i < 3; ++i) l.push_back(num(c.cfgReservedNumbers[i]));  // 30-32
    l.push_back(flag(c.todayForms));  // 33, 0 in files of older versions
    l.push_back(num(c.timeZone));
    l.push_back(flag(c.clockZulu));  // 35
    l.push_back(flag(c.bcnsMode));
    l.push_back(flag(c.quiet));
    l.push_back(flag(c.screenSaverOn));
    l.push_back(flag(c.dxMode));
    l.push_back(num(c.cwSpeed));  // 40
    l.push_back(flag(c.cwFreqDx));
    l.push_back(num(c.dxSpotFilter));
    l.push_back(num(c.windAlarm));
    for (int i = 1; i <= 13; ++i) l.push_back(rtrim(c.DigipathSets[i]));  // 44-56
    for (int k : kViewKeys) {                                             // 57-60
        const MapView& v = c.savedViews[k];
        l.push_back(num(v.lat) + "," + num(v.lon) + "," + num(v.range));
    }
    // A station without a gate writes the file older versions wrote.
    if (!c.gateLink.empty()) l.push_back(c.gateLink);  // 61
    else if (!c.gateLinkRefused.empty()) l.push_back(c.gateLinkRefused);
    // A gate refused at loading has been written back above, so saving the configuration does not
    // lose what the operator typed.
    return l;
}

bool applyConfigLines(Station& s, const std::vector<std::string>& lines) {
    // This test comes before the first assignment, so a refused file leaves the settings
    // untouched.
    if (lines.empty() || trim(lines[0]).empty()) return false;
    Settings& c = s.cfg;
    OpState& o = s.op;
    ConfigReader r(lines);

    std::string own;
    r.wholeLine(own);  // 1
    own = padTo(own, kPositLen);
    // Columns 11 to 16 hold the time of the position. The saved time gives way to the current one,
    // unless rxStamp is still shorter than 6 characters.
    if (o.rxStamp.size() >= 6) putField(own, 11, 16, left(o.rxStamp, 6));
    s.tab.PositList.set(0, own);
    c.myCall = padTo(left(own, 9), 9);
    std::string beacon;
    if (r.wholeLine(beacon)) s.tab.LatestList.set(0, padTo(beacon, kLatestLen));
    r.text(c.mapListName);
    // The comparison is exact, so a name in lower case is replaced as well.
    if (left(c.mapListName, 7) != "MAPLIST") c.mapListName = "MAPLIST.ZLT";
    r.text(c.tncPort);
    r.text(c.portMode);  // 5
    r.flag(c.tncAea);
    r.flag(c.tncKam);
    r.flag(c.tncPresent);
    r.text(c.tncBaud);
    r.flag(c.loranOn);  // 10
    r.number(o.centerLat);
    r.number(o.centerLon);
    r.number(o.viewRange);
    r.number(c.maxBeaconPeriod);  // the note after it is a second field and not used
    // Read whole because a path may hold commas and is written without quotes.
    r.wholeLine(c.unprotoPath);   // 15
    r.text(c.cfgReservedText);
    r.flag(c.hfBand);
    r.flag(c.gpsOn);
    r.text(c.auxPort);
    r.flag(c.spmOn);  // 20
    r.flag(c.hspOn);
    r.text(c.auxBaud);
    r.flag(c.wxOn);
    r.number(c.rainGauge);
    r.number(c.dfOn);  // 25
    r.flag(c.streetsOut);
    r.number(c.refreshPeriod);
    r.number(c.xmitPeriod);
    r.flag(c.dgpsOn);
    for (int i = 0; i < 3; ++i) r.number(c.cfgReservedNumbers[i]);  // 30-32
    r.flag(c.todayForms);                                           // 33
    r.number(c.timeZone);
    r.flag(c.clockZulu);  // 35
    r.flag(c.bcnsMode);
    r.flag(c.quiet);
    r.flag(c.screenSaverOn);
    r.flag(c.dxMode);
    r.number(c.cwSpeed);  // 40
    r.flag(c.cwFreqDx);
    r.number(c.dxSpotFilter);
    r.number(c.windAlarm);
    for (int i = 1; i <= 13; ++i) {  // 44-56
        std::string path;
        // The padding to 64 is taken off again by rtrim when the file is written.
        if (r.wholeLine(path)) c.DigipathSets[i] = padTo(path, 64);
    }
    for (int k : kViewKeys) r.view(c.savedViews[k]);  // 57-60
    std::string gate;
    if (r.wholeLine(gate)) {  // 61
        std::string why;
        gate = trim(gate);
        c.gateLink.clear();
        c.gateLinkRefused.clear();
        if (gate.empty() || checkGateSetting(gate, why)) {
            c.gateLink = gate;
        } else {
            o.gateNotice = "Gate of line 61 not used: " + why;
            // The refused text is kept for the next save only if withoutPass finds nothing to take
            // out of it; otherwise just the notice remains.
            if (withoutPass(gate) == gate) c.gateLinkRefused = gate;
        }
    }
    // A hand-edited file must not leave the map without a scale or send packets nonstop.
    if (!(o.viewRange > 0)) o.viewRange = 8192;
    if (c.xmitPeriod < 10) c.xmitPeriod = 10;
    // Must come after the repair of viewRange: clamping first would turn a range of 0 into 0.125,
    // the closest view, instead of 8192.
    keepInRange(s);
    return true;
}

std::string configNameFor(std::string_view cfgName, std::string_view answer) {
    std::string ext(answer);
    if (!ext.empty() && ext[0] == '/') ext.erase(0, 1);
    if (ext.empty()) ext = "ZLT";
    int dot = find(cfgName, '.');
    // Positions count from 1, so left() keeps the dot: ZOLT.CFG with the answer /GPS gives
    // ZOLT.GPS. A name without a dot gets one added.
    std::string base = dot > 0 ? std::string(left(cfgName, dot)) : std::string(cfgName) + ".";
    return base + padTo(ext, 3);
}

void loadConfig(Station& s) {
    s.op.errNum = 0;
    std::vector<std::string> lines;
    // A missing file is no error for the operator: the new-user dialogue follows.
    if (int st = s.io.files().readLines(s.op.cfgName, lines)) {
        s.op.errNum = st;
        return;
    }
    if (!applyConfigLines(s, lines)) {
        // A file without an own position line ends like a missing one, with errNum set.
        s.op.errNum = err::kInputPastEnd;
        return;
    }
    // The stamps follow the clock settings just read.
    refreshStamps(s);
    // applyConfigLines stamped this line before the clock settings of the file had taken effect,
    // so the time is put in a second time.
    s.tab.PositList.edit(0,
                         [&](std::string& own) { putField(own, 11, 16, left(s.op.rxStamp, 6)); });
}

void saveConfig(Station& s) {
    auto& g = s.gfx();
    g.printAt(
        24, 1,
        padTo(" You may specify a 3 char extension to your CFIG filename so that when you", 80));
    frameRow(s, 24, 14);
    g.printAt(
        25, 1,
        padTo(" invoke ZOLT from DOS, you can use a /XXX switch to choose your CFIG file.", 80));
    frameRow(s, 25, 14);
    std::string answer =
        askLine(s, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (ZLT)");
    // The new name stays in use after this save, and the next answer replaces its extension in
    // turn.
    s.op.cfgName = configNameFor(s.op.cfgName, answer);

    g.printAt(23, 1, spaces(79));
    g.printAt(23, 1, " Saving Config to " + s.op.cfgName + "...");
    std::string content;
    for (const auto& line : configLines(s)) content += line + "\r\n";
    // Set before the write, since reportSaveFailure is given only the status and not the name.
    s.op.fileName = s.op.cfgName;
    int st = s.io.files().replaceText(s.op.cfgName, content);
    if (st != 0) {
        reportSaveFailure(s, st);
        g.printAt(23, 1, padTo(" Config NOT saved: " + s.op.cfgName + " could not be written", 79));
        frameRow(s, 23, 12);
    }
    // The outcome stays readable before the status row takes its place again.
    pause(s, st != 0 ? 4 : 2);
    // Done whether or not the write succeeded. setDxMode returns to this view when DX mode is
    // switched off.
    s.cfg.homeLat = s.op.centerLat;
    s.cfg.homeLon = s.op.centerLon;
    s.cfg.homeRange = s.op.viewRange;
}

}  // namespace zolt
