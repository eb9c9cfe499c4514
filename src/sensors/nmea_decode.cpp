#include "sensors/nmea_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "map/map_draw.h"
#include "sensors/nmea_fields.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "tnc/positions.h"
#include "tnc/tnc_link.h"

namespace zolt {

namespace {

constexpr Field kCourseSpeed{45, 51};
constexpr Field kSymbol{44, 44};

bool allDigits(std::string_view t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A latitude (2 degree digits) or longitude (3) field as the line stores it: degrees,
// minutes, point, two decimals. Receivers send from none to eight decimals; anything else,
// or minutes or degrees out of range, is no position.
bool minutesField(std::string_view field, int degDigits, std::string& out) {
    size_t point = field.find('.');
    std::string_view whole = field.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? "" : field.substr(point + 1);
    int width = degDigits + 5;
    out = std::string(left(field, width));
    if (static_cast<int>(whole.size()) != degDigits + 2 || !allDigits(whole)) return false;
    if (!frac.empty() && !allDigits(frac)) return false;
    double deg = valueOf(whole.substr(0, degDigits));
    double min = valueOf(field.substr(degDigits));  // with its decimals
    if (min >= 60 || deg + min / 60 > (degDigits == 2 ? 90 : 180)) return false;
    out = std::string(whole) + "." + std::string(left(std::string(frac) + "00", 2));
    return true;
}

// A course or a speed as the three digits of columns 45-47 and 49-51; empty when missing.
std::string threeDigits(std::string_view field) {
    if (field.empty() || !std::isdigit(static_cast<unsigned char>(field[0]))) return {};
    double v = std::min(999.0, basicInt(valueOf(field)));
    return zeroPad(static_cast<long>(v), 3);
}

bool ownKey(const Station& s, const std::string& key) {
    return key == left(s.tab.PositList[0], 10);
}

// The time field as the report's time stamp ("*******/" without one). The GPS keeps UTC: on a
// local clock the UTC day can already be the next one.
std::string fixStampFor(Station& s, std::string_view time, bool missing) {
    if (missing || time.size() < 4 || !allDigits(time.substr(0, 4))) return "*******/";
    // The day of the stamps of this minute; the clock's own before the first stamps are made.
    std::string day = s.op.dayHourMin.size() >= 2 ? std::string(left(s.op.dayHourMin, 2))
                                                  : zeroPad(s.io.clock().civil().day, 2);
    if (!s.cfg.clockZulu && valueOf(time.substr(0, 2)) + s.cfg.timeZone < 0) {
        long d = static_cast<long>(valueOf(day)) + 1;
        day = zeroPad(d == 32 ? 1 : d, 2);
    }
    std::string hhmm(time.substr(0, 4));
    return s.tnc.newStampFormat ? "@" + day + hhmm + "z" : "z" + day + hhmm + "/";
}

// Minutes and seconds of the program clock from the GPS. The hour is the station's own, the
// one of the three around it that brings the clock nearest to where it was.
void syncClockMinutes(Station& s, std::string_view time) {
    if (time.size() < 6 || !allDigits(time.substr(0, 6))) return;
    // A damaged time (digits run on past the seconds) would set the clock off the day.
    double minutes = valueOf(time.substr(2, 2)), seconds = valueOf(time.substr(4));
    if (!(minutes < 60 && seconds < 60)) return;
    s.sw.timeSyncPending = false;
    double now = s.now();
    double mmss = minutes * 60 + seconds;
    double hour = std::floor(now / 3600);
    double best = hour * 3600 + mmss;
    for (double h : {hour - 1, hour + 1}) {
        double t = h * 3600 + mmss;
        if (t >= 0 && t < 86400 && std::fabs(t - now) < std::fabs(best - now)) best = t;
    }
    s.io.clock().setTimeOfDay(best);
    s.gfx().printAt(1, 17, " * PC now locked to GPS mins *");
    s.tone(800, 4.5);
}

void fixTime(Station& s, std::string_view sen, int& cursor, std::string& stamp) {
    bool fail = false;
    nextField(s, sen, cursor, fail);
    std::string_view time = fail ? std::string_view() : fieldAt(sen, cursor);
    stamp = fixStampFor(s, time, fail);
    if (s.sw.timeSyncPending && stamp[0] != '*') syncClockMinutes(s, time);
}

// Latitude, hemisphere, longitude and hemisphere: four fields from the cursor.
bool fixPosition(Station& s, std::string_view sen, int& cursor, std::string& latLon) {
    bool fail = false;
    std::string lat, lon;
    nextField(s, sen, cursor, fail);
    bool ok = minutesField(fieldAt(sen, cursor), 2, lat);
    nextField(s, sen, cursor, fail);
    std::string ns(left(fieldAt(sen, cursor), 1));
    nextField(s, sen, cursor, fail);
    ok = minutesField(fieldAt(sen, cursor), 3, lon) && ok;
    nextField(s, sen, cursor, fail);
    std::string ew(left(fieldAt(sen, cursor), 1));
    latLon = lat + ns + "/" + lon + ew;
    ok = ok && !fail && (ns == "N" || ns == "S") && (ew == "E" || ew == "W");
    if (!ok) {
        std::string text = " BAD NMEA L/L: " + padTo(latLon, 19);
        s.gfx().printAt(1, 17, text);
        mapdraw::frameText(s, 1, 1, 17, static_cast<int>(text.size()), 12);
    }
    return ok;
}

// The symbol of a relayed fix: by the SSID, or the one the station names in its beacon text
// between "{" and "}".
char fixSymbolFor(Station& s, const std::string& key) {
    if (ownKey(s, key)) {
        std::string_view own = kSymbol.of(s.tab.PositList.line(0));
        return own.empty() ? ' ' : own[0];
    }
    char symbol = '/';
    int dash = find(key, '-');
    if (dash > 0) {
        static constexpr std::pair<const char*, char> kBySsid[] = {
            {"4 ", 'b'}, {"5 ", 'Y'}, {"6 ", 'X'}, {"7 ", '\''},
            {"8 ", 's'}, {"9 ", '>'}, {"10", 'S'}, {"11", 'O'}};
        std::string_view ssid = mid(key, dash + 1, 2);
        for (const auto& [id, sym] : kBySsid)
            if (ssid == id) symbol = sym;
    }
    findLatest(s, key);
    if (s.op.latestIndex >= 0) {
        const std::string& latest = s.tab.LatestList.line(s.op.latestIndex);
        if (mid(latest, 18, 1) == "{" && mid(latest, 20, 1) == "}") symbol = latest[18];
    }
    return symbol;
}

std::string fixLine(Station& s, const std::string& key, const std::string& stamp,
                    const std::string& latLon, const std::string& courseSpeed,
                    const std::string& altitude, const std::string& label,
                    const std::string& quality) {
    return key + padTo(s.op.rxStamp, 7) + stamp + latLon + fixSymbolFor(s, key) + courseSpeed +
           altitude + label + quality;
}

int findOrAdd(Station& s, const std::string& key) {
    findPosit(s, key);
    if (s.op.positIndex == -1) addPosit(s, key);
    return s.op.positIndex;
}

void holdFix(Station& s, const std::string& key, std::string line) {
    auto& h = s.sensors;
    h.heldFixIndex = findOrAdd(s, key);
    h.heldFixLine = padTo(line, kPositLen);
    // A held fix is known by a non-zero time; exactly midnight still counts.
    s.tm.fixPendingTime = std::max(s.now(), 1e-6);
}

void storeAtOnce(Station& s, const std::string& key, std::string line) {
    s.op.positIndex = findOrAdd(s, key);
    s.tnc.pendingPositLine = std::move(line);
    storePosition(s);
}

// Returns whether a fix was kept (held or stored).
bool decodeGga(Station& s, std::string_view sen, const std::string& key, const std::string& label) {
    if (s.tm.fixPendingTime != 0) completeHeldFix(s);
    if (s.cfg.infoGga) {
        s.gfx().printAt(24, 1, padTo(" GGA DATA:  " + std::string(colsFrom(sen, 7)), 80));
        frameRow(s, 24, 15);
    }
    int cursor = 7;
    std::string stamp, latLon;
    fixTime(s, sen, cursor, stamp);
    if (!fixPosition(s, sen, cursor, latLon)) return false;
    // Without a fix (quality 0) a receiver repeats its last known position: it is kept, and
    // labelled as such.
    std::string quality = mid(sen, cursor + 2, 1) == "1" ? "/GGA FIX" : "/Last gps fix";
    std::string altitude;
    cursor += 7;
    if (cursor <= static_cast<int>(sen.size())) {
        bool fail = false;
        nextField(s, sen, cursor, fail);
        int from = cursor;
        nextField(s, sen, cursor, fail);
        std::string_view between = cols(sen, from, cursor - 2);
        if (!fail && !between.empty()) altitude = "/" + std::string(between) + " Altitude";
    } else {
        quality = "/PACCOMM 3.1 GGA ";
    }
    holdFix(s, key, fixLine(s, key, stamp, latLon, "GGA/NUL", altitude, label, quality));
    return true;
}

bool decodeGll(Station& s, std::string_view sen, const std::string& key, const std::string& label) {
    if (s.tm.fixPendingTime != 0) completeHeldFix(s);
    int cursor = 7;
    std::string latLon;
    if (!fixPosition(s, sen, cursor, latLon)) return false;
    // NMEA 2 receivers follow with the time and a status; "V" is a void fix.
    bool fail = false;
    nextField(s, sen, cursor, fail);
    nextField(s, sen, cursor, fail);
    if (!fail && left(fieldAt(sen, cursor), 1) == "V") return false;
    std::string quality = "/Last NMEA fix";
    if (mid(sen, 2, 2) == "LC") {
        quality = "/Last LORAN fix";
        s.tnc.logTag = "LOR:";
    }
    holdFix(s, key,
            fixLine(s, key, padTo(s.op.ownStamp, 8), latLon, "GLL/NUL", "", label, quality));
    return true;
}

bool decodeRmc(Station& s, std::string_view sen, const std::string& key, const std::string& label) {
    int cursor = 7;
    std::string stamp, latLon;
    fixTime(s, sen, cursor, stamp);
    bool fail = false;
    nextField(s, sen, cursor, fail);
    bool valid = fieldAt(sen, cursor) != "V";
    if (!fixPosition(s, sen, cursor, latLon) || !valid) return false;
    fail = false;
    nextField(s, sen, cursor, fail);
    std::string speed = fail ? "" : threeDigits(fieldAt(sen, cursor));
    bool courseFail = false;
    nextField(s, sen, cursor, courseFail);
    std::string course = courseFail ? "" : threeDigits(fieldAt(sen, cursor));
    std::string cse = course.empty() || speed.empty() ? "NUL/NUL" : course + "/" + speed;
    storeAtOnce(s, key, fixLine(s, key, stamp, latLon, cse, "", label, "/RMC Fix"));
    return true;
}

void decodeVtg(Station& s, std::string_view sen, const std::string& key) {
    auto& h = s.sensors;
    if (s.tm.fixPendingTime == 0 || h.heldFixIndex < 0) return;
    if (left(h.heldFixLine, 10) != key) {
        s.tm.fixPendingTime = 0;
        h.heldFixIndex = -1;
        return;
    }
    if (elapsed(s.now(), s.tm.fixPendingTime, 3)) return;  // the main loop stores it as it is
    // Fields 1 (true course) and 5 (knots), whatever the receiver leaves empty between.
    std::string_view field[6];
    std::string_view rest = colsFrom(sen, 8);
    for (auto& f : field) {
        size_t comma = rest.find(',');
        f = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    std::string course = threeDigits(field[0]), speed = threeDigits(field[4]);
    kCourseSpeed.put(h.heldFixLine,
                     course.empty() || speed.empty() ? "VTG/ERR" : course + "/" + speed);
    completeHeldFix(s);
}

void afterSentence(Station& s, const std::string& key, bool fixKept) {
    auto& h = s.sensors;
    // Another station's relayed sentence neither places this one nor puts off its own
    // receiver's next reading (on a busy channel that would starve it).
    if (ownKey(s, key)) {
        s.tm.auxReadTime = s.now();
        if (fixKept) s.op.newUser = false;
    }
    auto& tnc = s.tncPort();
    if (s.cfg.hspOn && !tnc.dtr() && (h.fixComplete || elapsed(s.now(), s.tm.dtrDropTime, 2))) {
        tnc.setDtr(true);
        tnc.setRts(true);
        s.tm.auxReadTime = s.now();
        flushTnc(s);
    }
}

void decodeSentence(Station& s, std::string_view raw, const std::string& key,
                    const std::string& label) {
    std::string_view sen;
    if (!checkedSentence(raw, sen) || mid(sen, 7, 1) != ",") return;
    std::string_view type = mid(sen, 4, 3);
    auto& h = s.sensors;
    bool kept = false;
    if (type == "GGA" || type == "GLL") {
        kept = type == "GGA" ? decodeGga(s, sen, key, label) : decodeGll(s, sen, key, label);
        h.positionSeen = true;
        pause(s, 0.2);
    } else if (type == "RMC") {
        kept = decodeRmc(s, sen, key, label);
        h.fixComplete = true;
    } else if (type == "VTG") {
        decodeVtg(s, sen, key);
        if (h.positionSeen) h.fixComplete = true;
    } else {
        return;
    }
    h.sentenceSeen = true;
    afterSentence(s, key, kept);
}

}  // namespace

void decodeNmea(Station& s, std::string_view text, const std::string& key,
                const std::string& fixLabel) {
    // The sentences are views into the caller's text; the key and label are copied first in
    // case they live in a table the decoder rewrites.
    std::string k = key, label = fixLabel;
    for (std::string_view sentence : nmeaSentences(text)) decodeSentence(s, sentence, k, label);
}

void completeHeldFix(Station& s) {
    auto& h = s.sensors;
    s.tm.fixPendingTime = 0;
    int i = h.heldFixIndex;
    h.heldFixIndex = -1;
    if (i < 0) return;
    // The table may have moved since the fix was held: the entry is the one with its key.
    std::string key(left(h.heldFixLine, 10));
    if (i > s.tab.positCount || left(s.tab.PositList.line(i), 10) != key) {
        findPosit(s, key);
        i = s.op.positIndex;
        if (i < 0) return;
    }
    s.op.positIndex = i;
    s.tnc.pendingPositLine = h.heldFixLine;
    storePosition(s);
}

void startNmeaPass(Station& s) {
    auto& h = s.sensors;
    h.sentenceSeen = h.positionSeen = h.fixComplete = false;
}

}  // namespace zolt
