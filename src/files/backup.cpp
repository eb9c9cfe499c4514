/*
 * Turns the station's lists into tagged text lines and back, with the prompts around both. A save
 * runs from saveBackup through saveLists, which asks for the name, has writeBackup build the whole
 * text in memory and hands it over in one call; a named save then flushes the track history and
 * the beacon log. A load runs from loadBackup through askReloadName to readBackup, which places
 * each line by the tag before its first comma. Record order matters: the "l" lines must come
 * before "s" and "t", because they show whether the file is the station's own. The name of a
 * loaded frequency file stays in s.files.reloadName and is proposed at the next save.
 */
#include "files/backup.h"

#include <algorithm>
#include <cstdint>

#include "files/list_links.h"
#include "files/logs.h"
#include "files/save_failure.h"
#include "forms/fields.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "station/error_trap.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {

// How many lines of each tag a backup file may give.
constexpr int kReadLatest = 78;
constexpr int kReadPosits = 78;
// Lower than the 80 lines writeBackup may put out; of a longer list, the first 48 in the file are
// kept.
constexpr int kReadAll = 48;
constexpr int kMailSlots = 23;
constexpr int kReadOutgoing = 8;
constexpr int kReadIncoming = 22;
// Outgoing lines come first in the file and so claim their rows first: with 8 of them, 14 incoming
// lines still fit.
constexpr int kTrafficRows = 22;  // incoming and outgoing lines together
constexpr int kReadHourSlots = 22;
constexpr int kHourValues = 25;
constexpr int kHeardRows = 80;  // HeardLog station columns 0..79

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool digitsOnly(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One station column of HeardLog across the hour slots, which start at 1. Nothing is added between
// the values, so numText has to set them apart for readHeardRow, which splits at blanks and
// commas.
std::string heardLine(const Station& s, std::string_view label, int row) {
    // The label ends at the first comma when read back, so a comma in a callsign heard on the
    // air is written as a blank; the label itself is never used.
    std::string name(label);
    std::replace(name.begin(), name.end(), ',', ' ');
    std::string line = "h," + name + ",";
    for (int k = 1; k <= s.tab.hourCount && k < static_cast<int>(s.tab.HeardLog.size()); ++k)
        line += numText(s.tab.HeardLog[k][row]);
    // 999 is the closing mark: readHeardRow stops at the first value of 990 or more.
    return line + ", 999";
}

// The numbers of an "h" line after its label, into one HeardLog row. A value of 990 or more
// closes the line; the hour-slot count becomes the number of values before it.
void readHeardRow(Station& s, std::string_view rest, int row) {
    // The label is still in front here. Without a comma after it there are no values, and the hour
    // count becomes 0.
    size_t pos = rest.find(',');
    pos = pos == std::string_view::npos ? rest.size() : pos + 1;
    int k = 1;
    // For "TIME, 3 7, 999" slots 1 and 2 get 3 and 7, the loop stops at k = 3, and hourCount
    // becomes 2. Each "h" line sets that count anew, so the last one read decides it.
    for (; k <= kHourValues; ++k) {
        while (pos < rest.size() && rest[pos] == ' ') ++pos;
        if (pos >= rest.size()) break;
        double v = 0;
        if (rest[pos] == ',') {
            ++pos;  // an empty field counts as 0
        } else {
            size_t end = rest.find_first_of(" ,", pos);
            if (end == std::string_view::npos) end = rest.size();
            v = valueOf(rest.substr(pos, end - pos));
            pos = end;
            while (pos < rest.size() && rest[pos] == ' ') ++pos;
            if (pos < rest.size() && rest[pos] == ',') ++pos;
        }
        if (v >= 990) break;
        // Limited before the cast so that a large negative number cannot wrap in 16 bits; large
        // positive ones have already ended the loop.
        long n = std::clamp<long>(roundEven(v), INT16_MIN, INT16_MAX);
        if (row < kHeardRows) s.tab.HeardLog[k][row] = static_cast<int16_t>(n);
    }
    // A line cut short counts the values it had.
    s.tab.hourCount = std::min(k - 1, kReadHourSlots);
}

void resumedScreen(Station& s) {
    auto& g = s.gfx();
    g.cls();
    g.print("ZOLT HAS RESUMED PROCESSING...");
    g.printAt(23, 1, "Enter next ZOLT command...");
}

}  // namespace

std::string inDirectory(std::string_view name, std::string_view dir) {
    if ((name.size() >= 2 && name[1] == ':') ||
        (!name.empty() && (name[0] == '\\' || name[0] == '.')))
        return std::string(name);
    return std::string(dir) + "\\" + std::string(name);
}

std::string writeBackup(const Station& s) {
    const Tables& t = s.tab;
    const TrafficState& tr = s.traffic;
    std::string out;
    auto put = [&out](std::string_view line) {
        out += line;
        out += "\r\n";
    };
    put("c," + numText(s.op.centerLat) + "," + numText(s.op.centerLon) + "," +
        numText(s.op.viewRange));
    // Starts at slot 0, the station's own line, which readBackup compares with its own slot 0 to
    // recognize the file.
    for (int i = 0; i <= std::min(t.latestCount, kReadLatest); ++i)
        put("l," + rtrim(t.LatestList[i]));
    for (int i = 1; i <= std::min(t.positCount, kReadPosits); ++i)
        put("p," + rtrim(t.PositList[i]));
    for (int i = 1; i <= std::min(t.allCount, 80); ++i) put("a," + rtrim(t.AllList[i]));
    // The ring is written oldest first. With the newest line in slot 5, slots 6 to 23 go out
    // before 1 to 5, so reading them back into 1 to 23 leaves the newest in slot 23.
    int newest = std::clamp(mailRingIndex(s), 0, kMailSlots);
    for (int i = newest + 1; i <= kMailSlots; ++i) put("r," + rtrim(tr.MailRing[i]));
    for (int i = 1; i <= newest; ++i) put("r," + rtrim(tr.MailRing[i]));
    int outLast = std::min(tr.outCount, static_cast<int>(tr.OutgoingList.size()) - 1);
    for (int i = 1; i <= outLast; ++i) put("s," + tr.OutgoingList[i]);
    int inLast = std::min(tr.inCount, static_cast<int>(tr.IncomingList.size()) - 1);
    for (int i = 1; i <= inLast; ++i) put("t," + tr.IncomingList[i]);
    // Row 0 is the time row, and row i belongs to LatestList line i. Rows are matched by order
    // alone when read back, so no row may be skipped here.
    put(heardLine(s, "TIME      ", 0));
    for (int i = 1; i <= std::min(t.latestCount, kHeardRows - 1); ++i)
        put(heardLine(s, left(t.LatestList[i], 10), i));
    return out;
}

std::string askSaveName(Station& s, const std::string& proposed) {
    auto& g = s.gfx();
    std::string name = proposed;
    g.printAt(24, 1, spaces(80));
    frameRow(s, 24, 11);
    g.printAt(24, 2,
              "Consider using the format FREQxxxx or HFxxxxx for saving stations on this freq");
    std::string answer = askLine(s, "Enter NONE or filename if other than (" + name + ")");
    if (!answer.empty()) name = upper(answer);
    // The search starts at column 3 so that the dots of a leading ".\" or "..\" do not pass for an
    // extension: "..\X" becomes "..\X.BK".
    if (find(name, '.', 3) == 0) name += ".BK";
    g.printAt(24, 1, spaces(80));
    if (name != "NONE.BK") {
        g.printAt(24, 1, "SAVING BACKUP=" + name);
    }
    return inDirectory(name, "BAKS");
}

void saveLists(Station& s, const std::string& proposed) {
    auto& g = s.gfx();
    g.printAt(25, 1, spaces(80));
    std::string name = askSaveName(s, proposed);
    // This is how the answer NONE comes back from askSaveName, with the extension and folder
    // added; a change to either must be made here too.
    if (name == "BAKS\\NONE.BK") return;
    // Must be set before the write, since reportSaveFailure shows this name.
    s.op.fileName = name;
    s.op.errNum = 0;
    int st = s.io.files().replaceText(name, writeBackup(s));
    if (st != 0) {
        // The old file, if any, is still there as it was.
        int row = g.cursorRow(), col = g.cursorCol();
        reportSaveFailure(s, st);
        g.printAt(row, col, "  NOT SAVED!");
        frameRow(s, 24, 12);
        return;
    }
    consoleBell(s);
    frameRow(s, 23, 14);
    frameRow(s, 24, 14);
    if (!endsWith(name, "BACKUP.BK")) {
        s.files.forceLogs = true;
        flushTrackHistory(s);
        // Set again because flushTrackHistory clears the flag when it writes, and flushBeaconLog
        // would then write no file while logging is off.
        s.files.forceLogs = true;
        flushBeaconLog(s);
    }
}

void saveBackup(Station& s) {
    std::string name = s.files.reloadName;
    if (name.empty()) name = "BK" + fileStamp(s) + ".BK";
    saveLists(s, name);
}

std::string askReloadName(Station& s) {
    auto& g = s.gfx();
    g.newline();
    g.print("Enter file for reload (B for BACKUP or CR for none):");
    std::string name = readLine(s);
    if (name.empty()) {
        resumedScreen(s);
        g.newline();
        g.print("load aborted... ");
        return {};
    }
    name = upper(name);
    if (name == "B") {
        name = "BACKUP.BK";
    } else if (digitsOnly(name)) {
        // With hfBand off, "7145" becomes "FREQ7145"; with it on, "10151" becomes "HF10151".
        // Longer numbers are taken as full names.
        if (!s.cfg.hfBand && name.size() < 5) name = "FREQ" + name;
        if (s.cfg.hfBand && name.size() < 7) name = "HF" + name;
    }
    if (find(name, '.', 2) == 0) name += ".BK";
    return name;
}

void loadBackup(Station& s, bool append) {
    auto& g = s.gfx();
    g.cls();
    s.op.currentScreen = "OTHR";
    g.newline();
    g.print("The following backup files are available.  Typically you save files for special");
    g.newline();
    g.print("events and for each frequency you monitor.  To facilitate reloading frequency ");
    g.newline();
    g.print("files, you only need to type the numeric digits (for the band you are on).");
    g.newline();
    g.newline();
    for (const auto& f : s.io.files().list("BAKS\\*.BK")) {
        std::string cell = inZone(f + " ");
        // A sum of 81 still fits, as the cell then ends in column 80: one 14 wide fits at column
        // 67 but moves to a new line at 68.
        if (g.cursorCol() + static_cast<int>(cell.size()) > 81) g.newline();
        g.print(cell);
    }
    g.newline();

    std::string name = askReloadName(s);
    if (name.empty()) return;
    // Kept before the folder is added, because the tests need the bare name and inDirectory places
    // it again at the next save.
    if (left(name, 4) == "FREQ" || left(name, 2) == "HF") s.files.reloadName = name;
    name = inDirectory(name, "BAKS");
    s.op.errNum = 0;
    s.op.fileName = name;
    std::vector<std::string> lines;
    bool cut = false;
    if (int st = s.io.files().readLines(name, lines, &cut)) {
        // An I/O error is passed on as file not found, since the trap would retry it. The lists
        // have not been touched yet.
        trapError(s, st == platform::kFileDeviceIo ? err::kFileNotFound : st);
        return;
    }
    if (name != "BAKS\\BACKUP.BK") {
        // Loaded stations are not faded away until fading comes back by itself.
        s.sw.fadeOn = false;
        s.tm.fadeOffTime = s.now();
    }
    readBackup(s, lines, append);
    showLatestAfterLoad(s);
    if (cut) {
        // A damaged file: what was read is loaded, and the operator told where it stopped.
        showFileCut(s, name);
    }
    s.op.errNum = 0;
}

void readBackup(Station& s, const std::vector<std::string>& lines, bool append) {
    Tables& t = s.tab;
    TrafficState& tr = s.traffic;
    // With no stations or no positions to add to, an append turns into a full load, so mail,
    // traffic and heard records are taken as well.
    if (t.positCount < 1 || t.latestCount < 1) append = false;
    if (!append) {
        for (int i = 1; i <= t.latestCount; ++i) t.HeaderList[i] = spaces(kPositLen);
        t.latestCount = t.positCount = t.allCount = t.hourCount = 0;
        clearDxMail(s);
        tr.inCount = tr.outCount = 0;
    }
    bool ownFile = false;
    int mailRead = 0;
    int heardRow = 0;
    for (const std::string& line : lines) {
        size_t comma = line.find(',');
        // A line without its tag's comma is damaged: nothing in it can be placed.
        if (comma == std::string::npos) continue;
        std::string tag = ltrim(std::string_view(line).substr(0, comma));
        std::string_view rest = std::string_view(line).substr(comma + 1);
        if (tag.empty()) continue;
        if (tag == "c") {
            size_t pos = 0;
            float lat = static_cast<float>(valueWithin(nextField(rest, pos), -90, 90));
            float lon = static_cast<float>(valueWithin(nextField(rest, pos), -180, 180));
            float range = static_cast<float>(valueWithin(nextField(rest, pos), 0, 8192));
            // Applied on an append too, so the map view moves to that of the file.
            s.op.centerLat = lat;
            s.op.centerLon = lon;
            // A damaged range would leave the map with no scale at all.
            if (range > 0) s.op.viewRange = range;
        } else if (tag == "l") {
            if (t.latestCount >= kReadLatest) continue;
            t.LatestList.set(static_cast<size_t>(++t.latestCount), padTo(rest, kLatestLen));
            // Only a full load can get here with a count of 1, since an append starts from at
            // least one station. In an append the file's own-station line is therefore added like
            // the others.
            if (t.latestCount == 1 &&
                left(t.LatestList.line(1), 9) == left(t.LatestList.line(0), 9)) {
                // The station's own file: its own line stays the running one.
                ownFile = true;
                // Back to 0 so that the next "l" line overwrites slot 1 and the stations line up
                // with their "h" rows again.
                t.latestCount = 0;
            }
        } else if (tag == "p") {
            if (t.positCount >= kReadPosits) continue;
            t.PositList.edit(static_cast<size_t>(++t.positCount), [&](std::string& p) {
                p = padTo(rest, kPositLen);
                // Objects the saving station transmitted are plain objects here.
                if (p[17] == '+') p[17] = '*';
            });
            notePositLine(t, t.positCount);
        } else if (tag == "a") {
            if (t.allCount >= kReadAll) continue;
            t.AllList[++t.allCount] = padTo(rest, kLatestLen);
        } else if (tag == "r") {
            if (append || mailRead >= kMailSlots) continue;
            tr.MailRing[++mailRead] = padTo(rest, kPositLen);
        } else if (tag == "s") {
            // Messages are restored only from the station's own file, so another station's traffic
            // does not enter these lists.
            if (append || !ownFile || tr.outCount >= kReadOutgoing ||
                tr.inCount + tr.outCount >= kTrafficRows)
                continue;
            tr.OutgoingList[++tr.outCount] = std::string(rest);
        } else if (tag == "t") {
            if (append || !ownFile || tr.inCount >= kReadIncoming ||
                tr.inCount + tr.outCount >= kTrafficRows)
                continue;
            tr.IncomingList[++tr.inCount] = std::string(rest);
        } else if (tag == "h") {
            if (append) continue;
            if (heardRow < kHeardRows) readHeardRow(s, rest, heardRow);
            // Counts past the last row as well, so surplus "h" lines are passed over.
            ++heardRow;
        }
    }
    // The lines were stored oldest first from slot 1, so the number read is also the slot of the
    // newest, or 0 when there were none.
    if (!append) setMailRingIndex(s, mailRead);
}

}  // namespace zolt
