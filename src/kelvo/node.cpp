/*
 * Runs a weather node that reads records from a station on one serial port and serves a TNC on the
 * other. After startUp, run repeats pass, which takes one key, does the five-minute cycle or day
 * change when due, handles TNC text and collects station characters. The parts share the state in
 * st_: stationChar leaves the latest record there, readStation decodes it, and the log, beacon and
 * answers use the result. A NodeError ends only the current pass and is reported, while a
 * ProgramExit leaves run altogether. Code that waits must keep calling pump, or the script and the
 * display stand still.
 */
#include "kelvo/node.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/node_text.h"
#include "platform/program_exit.h"
#include "platform/station_folder.h"

namespace zolt::kelvo {

namespace {
constexpr const char* kHistoryFile = "WX.HST";
constexpr const char* kExtremesFile = "WX.DAT";
constexpr const char* kErrorFile = "WX.ERR";
constexpr int kScrollBottom = 22;
// A station line that never ends is cut here, and so is a TNC line without a CR.
constexpr size_t kMaxStationLine = 256;
constexpr size_t kMaxRxLine = 4096;
// How long a blocking read of the weather station waits before it counts as a failure.
constexpr double kStationTimeout = 30;
// Refused records in a row before readStation gives up.
constexpr int kMaxRefused = 20;
constexpr int kStationGarbled = 25;

// The mark is the record's second character. A line shorter than two characters gives an empty
// view and so counts as unmarked.
bool isRecordMark(const std::string& line) {
    std::string_view m = mid(line, 2, 1);
    return m == "*" || m == "#";
}

// For trouble the node can't run with. Unlike a NodeError this isn't caught in the node: main
// prints the reason and ends with status 1.
[[noreturn]] void endProgram(const std::string& why) {
    throw platform::ProgramExit{1, why};
}
}  // namespace

Node::Node(platform::Platform& io, platform::TextScreen& screen, std::string commandLine)
    : io_(io), screen_(screen), commandLine_(std::move(commandLine)) {
    // The callback holds `this`, so the node must stay at one address for as long as the script
    // may ask for a dump.
    scriptScreen_.textDump = [this] { return screen_.textDump(); };
    sw_ = switchesFrom(commandLine_);
}

// The first cycle is shorter than the later 300 seconds so that cycles fall near the five-minute
// marks. Minute 17 and 20 seconds gives m = 7 and 60 * 3 - 10 = 170.
int Node::firstCycleLength(int minute, double seconds) {
    int m = minute % 10;
    double len = m >= 5 ? 60.0 * (10 - m) - seconds / 2 : 60.0 * (5 - m) - seconds / 2;
    return static_cast<int>(roundEven(len));
}

// ---- time and input ------------------------------------------------------------------------

void Node::pump() {
    // The script steps after the platform and before the drawing, so what it reads or types is
    // settled when the screen is shown. The version check saves redrawing an unchanged screen.
    io_.pump();
    if (script_) script_->step(io_.clock(), io_.keys(), scriptScreen_);
    if (present && screen_.version() != shownVersion_) {
        present(screen_);
        shownVersion_ = screen_.version();
    }
}

// Pumps before looking for keys, so one that the script has just typed ends the wait at once.
void Node::idle(double seconds) {
    pump();
    if (io_.keys().hasKey() || seconds <= 0) return;
    // The sleep is cut to what is left of the script's own wait, so that its next step isn't late.
    if (script_ && !script_->finished()) {
        double left = script_->waitLeft(io_.clock());
        if (left <= 0) return;
        seconds = std::min(seconds, left);
    }
    io_.idle(seconds);
}

// Waits that take no input: keys stay queued, so this sleeps rather than waking for them.
static void sleepFor(platform::Clock& clock, double seconds) {
    clock.idle(seconds);
}

std::string Node::readKey() {
    pump();
    return io_.keys().read();
}

// Ends on ENTER and returns the answer without blanks at either end. Control characters and keys
// of more than one byte, such as ALT combinations, are ignored, and so are characters past
// maxLength. Cycles and port traffic aren't handled until the answer is in.
std::string Node::prompt(const std::string& text, size_t maxLength) {
    screen_.print(text + "? ");
    std::string answer;
    while (true) {
        std::string k = readKey();
        if (k.empty()) {
            idle(0.25);
            continue;
        }
        if (k == "\r") break;
        if (k == "\b" || k == "\x7f") {
            if (!answer.empty()) {
                answer.pop_back();
                // Steps back, puts a blank over the character and steps back again.
                screen_.print("\x1d \x1d");
            }
            continue;
        }
        if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 32) continue;
        if (answer.size() >= maxLength) continue;
        answer += k;
        screen_.print(k);
    }
    screen_.newline();
    return trim(answer);
}

// Repeats the whole question until the answer parses, so callers always get a number but must
// check its range themselves.
int Node::promptInteger(const std::string& text) {
    while (true) {
        int v = 0;
        if (parseInteger(prompt(text), v)) return v;
    }
}

void Node::waitAnyKey(double seconds) {
    double start = io_.clock().wallTime();
    while (io_.clock().wallTime() - start <= seconds) {
        if (!readKey().empty()) return;
        idle(0.25);
    }
}

// ---- ports ---------------------------------------------------------------------------------

platform::SerialPort& Node::tnc() {
    // Looked up from the configuration on each call, so loadConfig has to run before the port is
    // used.
    return io_.com(platform::Platform::portNumber(cfg_.tncComPort));
}

platform::SerialPort& Node::station() {
    return io_.com(platform::Platform::portNumber(cfg_.stationPort()));
}

// A failed write becomes a NodeError, which pass reports before the node carries on.
void Node::sendLine(const std::string& text) {
    if (!tnc().write(tncText(text) + "\r")) throw NodeError{err::kDeviceIo};
}

// Ctrl-C takes the TNC back to command mode. It is written directly, without the tncText
// conversion that sendLine applies.
void Node::sendCommandModeLine() {
    if (!tnc().write("\x03\r")) throw NodeError{err::kDeviceIo};
}

// Blocks until a CR, which isn't part of the result. The 30 seconds count from the start of the
// call and are checked only when no character is waiting; a timeout throws and drops what was
// read. The first line after a pause may be the tail of a record, which is why callers often read
// one line and use the next.
std::string Node::readStationLine() {
    std::string line;
    double start = io_.clock().wallTime();
    while (true) {
        int c = station().readChar();
        if (c < 0) {
            if (io_.clock().wallTime() - start > kStationTimeout)
                throw NodeError{err::kDeviceTimeout};
            pump();
            sleepFor(io_.clock(), 0.02);
            continue;
        }
        if (c == '\r') return line;
        // Drops the oldest character, so a line without an end keeps its last 256.
        if (line.size() >= kMaxStationLine) line.erase(0, 1);
        line += static_cast<char>(c);
    }
}

// ---- start-up ------------------------------------------------------------------------------

void Node::askConfig() {
    // The questions start over until the last one isn't answered with N; ENTER alone accepts. Each
    // round sets all the fields again, so nothing is left over from a rejected one.
    NodeConfig c;
    while (true) {
        screen_.clearAll();
        std::string a;
        do a = prompt("Which COM port for TNC ");
        while (a != "1" && a != "2");
        c.tncComPort = "COM" + a;
        do a = prompt("        What BAUD rate ");
        while (a != "1200" && a != "2400" && a != "4800" && a != "9600");
        c.baudRate = a;
        while (true) {
            a = prompt("  Latitude  (DDmm.ddN) ");
            // ENTER alone stands for zero degrees, and the default goes through the same check as
            // a typed answer.
            if (a.empty()) a = "0000.00N";
            if (validLatitude(a)) break;
            screen_.print("ERROR - Must be in DDmm.ddN format where:\r");
            screen_.print("DD = degrees   mm = minutes  .xx = hundreths minutes\r");
            screen_.print("Latitude MUST end with the character N or S.\r");
        }
        c.latitude = a;
        while (true) {
            a = prompt(" Longitude (DDDmm.xxW) ");
            if (a.empty()) a = "00000.00W";
            if (validLongitude(a)) break;
            screen_.print("ERROR - Must be in DDmmm.ddN format where:\r");
            screen_.print("DD = degrees   mmm = minutes  .xx = hundreths minutes\r");
            screen_.print("Longitude MUST end with the character W or E.\r");
        }
        c.longitude = a;
        screen_.print("(Default temp adjustment is 56)  ");
        c.tempAdjust = promptInteger("Weather Temperature adjustment ");
        if (c.tempAdjust == 0) c.tempAdjust = 56;
        screen_.print("0 - Show last access on status line\r");
        screen_.print("1 - List every update data (every 5 minutes)\r");
        screen_.print("2 - Show weather on status line\r");
        // Only the upper end is capped. readStation shows readings for 1 and 2 alone, so any lower
        // number acts like 0.
        c.statusMode = std::min(promptInteger("Which Status Line Display "), 2);
        c.logFileName = logNameFromAnswer(prompt("Log file name (no extension) "));
        screen_.newline();
        a = prompt("  All Correct ");
        if (a.empty() || (a[0] != 'N' && a[0] != 'n')) break;
    }
    // loadConfig reads this file straight afterwards, so a failed write ends the program here with
    // the real cause.
    int status = io_.files().replaceText(kConfigFile, configLine(c) + "\r\n");
    if (status) endProgram("cannot write WX.CFG (error " + std::to_string(status) + ")");
    screen_.clearAll();
}

void Node::loadConfig() {
    std::vector<std::string> lines;
    int status = io_.files().readLines(kConfigFile, lines);
    if (status) endProgram("cannot read WX.CFG (error " + std::to_string(status) + ")");
    // The first line that isn't blank is the configuration. When there is none, the reason stays
    // "it is empty", as the parser is never called.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return !trim(l).empty(); });
    std::string why = "it is empty";
    if (it == lines.end() || !parseConfigLine(*it, cfg_, why))
        endProgram("WX.CFG is not usable: " + why + "; delete it to be asked again");
}

void Node::loadExtremes() {
    // Fresh extremes are the starting point, and the file replaces them only when it carries
    // today's date. A restart on the same day thus goes on with the day's highs and lows.
    st_.extremes = freshExtremes(st_.today);
    if (!io_.files().exists(kExtremesFile)) return;
    std::vector<std::string> lines;
    int status = io_.files().readLines(kExtremesFile, lines);
    DailyExtremes x;
    // The first line is the heading, the second holds the values. A damaged file stops the program
    // rather than being silently replaced by fresh extremes.
    if (status || lines.size() < 2 || !parseExtremesLine(lines[1], x))
        endProgram(
            "WX.DAT is damaged (it needs a heading and a line of eight values); "
            "delete it to start the extremes afresh");
    if (x.extremesDate == st_.today) st_.extremes = x;
}

void Node::waitForStation() {
    screen_.print("Looking for U-II port...");
    double start = io_.clock().wallTime();
    // Only looks whether characters are waiting and takes none, so the readers that follow still
    // get them.
    while (station().waiting() == 0) {
        if (io_.clock().wallTime() - start > 20) {
            screen_.print("\rNo data at " + cfg_.stationPort() + "\r");
            // Shows the message on the screen before the exception leaves the node.
            pump();
            std::string device = station().name();
            if (!station().problem().empty()) device += ": " + station().problem();
            endProgram("No data at " + cfg_.stationPort() + " (" + device + ")");
        }
        pump();
        sleepFor(io_.clock(), 0.05);
    }
}

void Node::startUp() {
    // Temporaries of a save of WX.CFG or WX.DAT that never finished.
    io_.files().removeTemporaries("");
    platform::CivilTime t = io_.clock().civil();
    st_.cycleLength = firstCycleLength(t.minute, t.second);
    sw_ = switchesFrom(commandLine_);
    if (!io_.files().exists(kConfigFile)) askConfig();
    loadConfig();
    // Must be set before loadExtremes, which compares the file's date with it.
    st_.today = io_.clock().date();
    loadExtremes();
    st_.lastCycleTick = roundEven(io_.clock().now());

    // A port that cannot be opened is reported and tried again; the node carries on.
    tncLink_.port = platform::Platform::portNumber(cfg_.tncComPort);
    stationLink_.port = platform::Platform::portNumber(cfg_.stationPort());
    // The handlers are in place before the ports are opened, so a failing open already fills in
    // the trouble text. everUp is still false at that moment, which makes the text say "not
    // reachable" instead of "link lost".
    tnc().onError = [this](const std::string& why) { linkTrouble(tncLink_, why); };
    station().onError = [this](const std::string& why) { linkTrouble(stationLink_, why); };
    tncLink_.everUp = tnc().open(std::stoi(cfg_.baudRate));
    stationLink_.everUp = station().open(2400);
    waitForStation();

    screen_.setColor(7, 1);
    screen_.fullRegion();
    screen_.clearAll();
    drawStatusLine();
    // What was said before the screen was cleared still holds.
    for (const LinkWatch* w : {&tncLink_, &stationLink_})
        if (!io_.com(w->port).isOpen()) screen_.print("** " + w->trouble + "\r");
    st_.peakWind = "000";
    try {
        // The first line may have been joined midway and is thrown away; the second is a whole
        // one. The log then begins with a full record, and an error in these steps is reported
        // without keeping the node from starting.
        readStationLine();
        st_.stationLine = readStationLine();
        readStation();
        writeFullRecord();
    } catch (const NodeError& e) {
        reportError(e.code);
    }
}

// ---- the screen ----------------------------------------------------------------------------

void Node::drawStatusLine() {
    // Rows 23 to 25 lie outside the scrolling region, so the full screen is opened for them and
    // rows 1 to 22 are set again afterwards. A cursor found below row 22 goes back to row 22.
    int row = screen_.row(), col = screen_.col();
    screen_.fullRegion();
    screen_.locate(23, 1);
    screen_.showCursor(true);
    screen_.print(std::string(80, '\xdc'));
    screen_.printAt(24, 1, "  BEACON ");
    // The interval is shown in minutes: 12 cycles give " 60 min.". The blanks after OFF wipe out
    // the rest of such a text.
    screen_.print(st_.beaconOn ? printUsing(5L * st_.beaconCycles, 3, 0) + " min." : "OFF        ");
    screen_.printAt(24, 36, std::string("UPDATE ") + (st_.updatesOff ? "OFF" : " ON"));
    screen_.printAt(24, 68, std::string("Wx Svc ") + (st_.nodeOff ? "OFF" : " ON"));
    drawAccessRow();
    screen_.setRegion(1, kScrollBottom);
    screen_.locate(std::min(row, kScrollBottom), col);
}

void Node::drawAccessRow() {
    // Whatever was there (the weather of status mode 2, an older count) goes first.
    screen_.clearRowFrom(25, 1);
    // Shows the last four characters of the version, so kVersion must never be shorter than that:
    // the subtraction would wrap and substr would throw.
    std::string version = kVersion;
    screen_.printAt(25, 1, "TAREN Wx Node " + version.substr(version.size() - 4));
    screen_.printAt(25, 62, "Press ALT+q to quit");
    screen_.printAt(25, 25, "Accesses:" + numText(st_.accessCount) + " Last at " + st_.lastAccess);
}

platform::TextScreen::Snapshot Node::saveScreen() {
    return screen_.save();
}

void Node::restoreScreen(const platform::TextScreen::Snapshot& s) {
    // The status rows are drawn anew rather than left as saved, because a dialog may have changed
    // the beacon or another switch. The cursor moves last, since the drawing shifts it, and a
    // column past the right edge is pulled back.
    screen_.restore(s);
    drawStatusLine();
    screen_.locate(s.row, std::min(s.col, platform::TextScreen::kCols));
}

// The box covers columns 20 to 60 with 39 columns inside, so dialogs write from column 21 on.
void Node::drawBox(int top, int bottom) {
    screen_.setColor(7, 1);
    for (int r = top; r <= bottom; ++r) {
        std::string line;
        if (r == top)
            line = "\xda" + std::string(39, '\xc4') + "\xbf";
        else if (r == bottom)
            line = "\xc0" + std::string(39, '\xc4') + "\xd9";
        else
            line = "\xb3" + std::string(39, ' ') + "\xb3";
        screen_.printAt(r, 20, line);
    }
}

// Called by the port's error handler. The text is also kept in the LinkWatch, because startUp
// clears the screen after opening the ports and prints it again.
void Node::linkTrouble(LinkWatch& w, const std::string& why) {
    std::string port = w.port == 2 ? "COM2" : "COM1";
    w.trouble = std::string(w.what) + (w.everUp ? " link lost (" : " not reachable (") + port +
                " " + why + ")";
    screen_.print("** " + w.trouble + "\r");
    io_.report("kelvo: " + w.trouble + "; trying again");
}

void Node::watchLink(LinkWatch& w) {
    auto& port = io_.com(w.port);
    if (port.isOpen()) w.everUp = true;
    // The port counts its restorations, and a count that differs from the remembered one means a
    // new one. Storing it below makes the message appear once instead of on each pass.
    if (port.restores() == w.restores) return;
    w.restores = port.restores();
    std::string text = std::string(w.what) + " link restored (" +
                       (w.port == 2 ? "COM2 " : "COM1 ") + port.name() + ")";
    screen_.print("** " + text + "\r");
    io_.report("kelvo: " + text);
}

void Node::reportError(int code) {
    // The error may have been thrown while the full screen was open for writing, as in
    // saveExtremes. Without this, later text would scroll over the status rows.
    screen_.setRegion(1, kScrollBottom);
    screen_.print("Error # " + numText(code) + "\r");
    // Nothing more can be done when the error file itself cannot be written.
    io_.files().appendText(
        kErrorFile, quotedLine({long{code}, io_.clock().date(), io_.clock().time()}) + "\r\n");
}

// Turns a file status into an exception, with 0 meaning success, so a failed write ends the step
// that needed it.
void Node::fileStatus(int status) {
    if (status) throw NodeError{status};
}

// ---- the station's data --------------------------------------------------------------------

void Node::stationChar(char c) {
    // Station characters arrive here one at a time from pass and are cut into records of 16, line
    // ends included. Nothing happens until the sixteenth is in.
    st_.stationBuffer += c;
    if (st_.stationBuffer.size() <= 15) return;
    // Without the mark in column 2, the count of 16 has slipped against the records. The rest of
    // the current line is then discarded and the next whole line taken, after which counting
    // starts again at a line's beginning. Both reads block and may time out.
    if (!isRecordMark(st_.stationBuffer)) {
        screen_.print("Re-initializing..." + st_.stationBuffer + "\r");
        st_.stationBuffer.clear();
        readStationLine();
        st_.stationBuffer = readStationLine();
    }
    st_.stationLine = st_.stationBuffer;
    // Runs for each record, not just the one a cycle decodes. The peak carries over from record to
    // record until fiveMinuteCycle sets it back to "000".
    applyPeakWind(st_.stationLine, st_.peakWind);
    st_.stationBuffer.clear();
}

void Node::readStation() {
    DecodeSettings set{cfg_.tempAdjust, sw_.speedFactor};
    // Decodes the record stationChar or a reader left in stationLine, without waiting for a new
    // one. The accepted reading in st_ isn't replaced until a record passes.
    Reading r = decodeRecord(st_.stationLine, set, st_.reading);
    for (int refused = 0; refusedReading(r); ++refused) {
        // The first record and 20 replacements may be refused; the twenty-first refusal in a row
        // gives up.
        if (refused >= kMaxRefused) throw NodeError{kStationGarbled};
        // The first read finishes the line under way, the second brings a whole record.
        readStationLine();
        st_.stationLine = readStationLine();
        r = decodeRecord(st_.stationLine, set, st_.reading);
    }
    st_.reading = r;
    // Has to come before the assignments below that move `previous` on, or the record would be
    // compared with itself.
    st_.changeMask = changeMask(r, st_.previous, st_.stationLine);
    updateExtremes(st_.extremes, r, io_.clock().time());
    if (cfg_.statusMode == 1 || cfg_.statusMode == 2) {
        showReading();
        st_.previous.monthRain = r.monthRain;
        st_.previous.dayRain = r.dayRain;
    }
    st_.previous.dirText = r.dirText;
    st_.previous.windSpeed = r.windSpeed;
    st_.previous.temperature = r.temperature;
}

void Node::showReading() {
    const Reading& r = st_.reading;
    std::string items =
        r.dirText + printUsing(r.windSpeed, 3, 0) + " MPH   " + printUsing(r.temperature, 3, 0) +
        " F    Rain: " + printUsing(r.dayRain, 5, 2) + " in. " + "     " + io_.clock().time();
    int row = screen_.row(), col = screen_.col();
    if (cfg_.statusMode == 2) {
        // Row 25 is outside the scrolling region, so the region is opened for this one line and
        // closed again. The reading covers the access count, which drawAccessRow puts back after
        // an answered request.
        screen_.fullRegion();
        screen_.clearRowFrom(25, 23);
        screen_.printAt(25, 23, items);
        screen_.setRegion(1, kScrollBottom);
    } else {
        if (screen_.col() > 8) screen_.newline();
        screen_.locate(screen_.row(), 8);
        screen_.print(items);
        screen_.newline();
    }
    screen_.locate(row, col);
}

void Node::openLog() {
    // Creates the log as an empty file when it isn't there. logOpen is only a flag: no file handle
    // is held, as each write names the file again.
    if (!io_.files().exists(cfg_.logFileName)) {
        fileStatus(io_.files().appendBinary(cfg_.logFileName, ""));
        st_.logOpen = true;
    } else if (!st_.logOpen) {
        st_.logOpen = true;
    }
}

void Node::writeLog(const std::string& bytes) {
    openLog();
    fileStatus(io_.files().appendBinary(cfg_.logFileName, bytes));
}

void Node::logChanges() {
    // A rain reset is logged as a full record, other changes as the shorter change record.
    if (st_.changeMask & kMaskRainReset) {
        writeFullRecord();
        return;
    }
    std::string bytes;
    if (!changeRecordBytes(st_.changeMask, st_.stationLine,
                           DecodeSettings{cfg_.tempAdjust, sw_.speedFactor}, bytes))
        throw NodeError{err::kIllegalValue};
    writeLog(bytes);
}

void Node::writeFullRecord() {
    openLog();
    platform::CivilTime t = io_.clock().civil();
    std::string head, body;
    // The time stamp is made before the wait for the station, so it gives the moment the record
    // was asked for.
    bool headOk = fullRecordHead(io_.clock().now(), t.month, t.day, t.year, head);
    std::string line = readStationLine();
    // One unmarked line is taken as a partial one and skipped. The next is used as it comes, and
    // fullRecordBody decides whether it can be decoded.
    if (!isRecordMark(line)) line = readStationLine();
    st_.stationLine = line;
    if (!headOk || !fullRecordBody(line, DecodeSettings{cfg_.tempAdjust, sw_.speedFactor}, body))
        throw NodeError{err::kIllegalValue};
    // Head and body are both checked before this single write, so a bad record leaves no lone head
    // in the log.
    writeLog(head + body);
}

void Node::appendHistory() {
    fileStatus(io_.files().appendText(kHistoryFile, extremesLine(st_.extremes) + "\r\n"));
}

void Node::saveExtremes() {
    const DailyExtremes& x = st_.extremes;
    screen_.fullRegion();
    screen_.clearAll();
    screen_.print(x.extremesDate + "\r");
    screen_.print(inZone(numText(x.hiWind)) + inZone(x.hiWindTime) + x.hiWindDir + "\r");
    screen_.print(inZone(numText(x.hiTemp)) + x.hiTempTime + "\r");
    screen_.print(inZone(numText(x.loTemp)) + x.loTempTime + "\r");
    std::string a = prompt("Save data ");
    // Only an answer starting with Y writes the file, so ENTER alone leaves it as it was. The
    // heading goes first because loadExtremes takes the values from the second line.
    if (!a.empty() && (a[0] == 'Y' || a[0] == 'y')) {
        std::string content =
            quotedLine({std::string(kExtremesHeading)}) + "\r\n" + extremesLine(x) + "\r\n";
        fileStatus(io_.files().replaceText(kExtremesFile, content));
    }
}

void Node::editExtremes() {
    // A reference to the live extremes: an edit counts from now on, even when the question about
    // saving is then answered with no.
    DailyExtremes& x = st_.extremes;
    screen_.printAt(5, 21, "1 - Prev Hi Temp        " + numText(x.hiTemp) + "  " + x.hiTempTime);
    screen_.printAt(6, 21, "2 - Prev Lo Temp        " + numText(x.loTemp) + "  " + x.loTempTime);
    screen_.printAt(
        7, 21,
        "3 - Prev Hi Wind  " + x.hiWindDir + "    " + numText(x.hiWind) + "  " + x.hiWindTime);
    screen_.locate(9, 21);
    int choice = promptInteger("Which one (null = none) ");
    // A choice of 0 or an empty value leaves without saving. A number outside 1 to 3 changes
    // nothing but still reaches the save question.
    if (choice == 0) return;
    screen_.locate(11, 21);
    std::string value = prompt("New Value ");
    if (value.empty()) return;
    screen_.locate(12, 21);
    std::string time = prompt("New Time ");
    // Rounded with halves to even and held to the 16-bit range: "70.5" becomes 70 and "1e20"
    // becomes 32767.
    int number = static_cast<int>(std::clamp(roundEven(valueOf(value)), -32768L, 32767L));
    if (choice == 1) {
        x.hiTemp = number;
        x.hiTempTime = time;
    } else if (choice == 2) {
        x.loTemp = number;
        x.loTempTime = time;
    } else if (choice == 3) {
        screen_.locate(13, 21);
        std::string dir = prompt("Direction ");
        if (!dir.empty()) x.hiWindDir = dir;
        x.hiWind = number;
        x.hiWindTime = time;
    }
    saveExtremes();
}

// ---- the TNC -------------------------------------------------------------------------------

void Node::sendWeatherBeacon() {
    // Builds the text from the last accepted reading, so callers run readStation first. "K" puts
    // the TNC into converse mode, where the next line is sent over the air, and the Ctrl-C at the
    // end returns it to command mode.
    platform::CivilTime t = io_.clock().civil();
    BeaconParts p{t.day, t.hour, t.minute, cfg_.latitude, cfg_.longitude, st_.beaconText};
    std::string text = beaconText(p, st_.reading);
    sendLine("K");
    double start = io_.clock().wallTime();
    const double wait = 36 / platform::kTicksPerSecond;
    while (io_.clock().wallTime() - start < wait) {
        pump();
        // Sleeps in short steps so that pump keeps running. The extra microsecond carries the last
        // step past the limit instead of leaving a vanishing remainder to sleep again.
        sleepFor(io_.clock(), std::min(0.05, wait - (io_.clock().wallTime() - start)) + 1e-6);
    }
    sendLine(text);
    sendCommandModeLine();
}

void Node::answerWeather(bool& endPass) {
    if (st_.updatesOff) {
        sendLine("Weather data temporarily not available...");
        // Clearing the line here, as after a full answer, keeps the same request from being
        // answered again when more text arrives.
        st_.rxLine.clear();
        endPass = true;
        return;
    }
    sendLine("Standby for weather ...");
    // Comes before the access time and count are changed, so a request that fails on the station
    // isn't counted.
    readStation();
    st_.lastAccess = io_.clock().time();
    for (const auto& line : answerLines(st_.reading, st_.extremes, st_.stationLine,
                                        io_.clock().time(), sw_.longAnswer, kVersion))
        sendLine(line);
    ++st_.accessCount;
    int row = screen_.row(), col = screen_.col();
    screen_.fullRegion();
    drawAccessRow();
    screen_.setRegion(1, kScrollBottom);
    screen_.locate(row, col);
    st_.rxLine.clear();
}

bool Node::tncInput() {
    // Returns true when the pass should end at once. The chunk is kept in st_ because pass looks
    // in it for the CR that completes a line.
    st_.rxChunk = tnc().readAll();
    if (st_.rxChunk.find('\b') != std::string::npos) {
        // Backspaces become cursor movements, so the TNC's rubouts show as such on the screen.
        std::replace(st_.rxChunk.begin(), st_.rxChunk.end(), '\b',
                     platform::TextScreen::kCursorLeft);
        std::erase(st_.rxChunk, '\n');
    }
    screen_.print(st_.rxChunk);
    st_.rxLine += st_.rxChunk;
    // A line that never ends keeps only its tail, which is all the searches below need.
    if (st_.rxLine.size() > kMaxRxLine) st_.rxLine.erase(0, st_.rxLine.size() - kMaxRxLine / 2);
    if (st_.rxLine.find("** CONNECTED") != std::string::npos) st_.connected = 1;
    // The searches run over the collected line, not the chunk, so a request split between two
    // reads is still found. Upper case lets "//wx" match as well.
    std::string up = upper(st_.rxLine);
    if (up.find("//BYE") != std::string::npos) {
        // The TNC must be in command mode for its disconnect command "D" to be obeyed rather than
        // sent as text.
        sendCommandModeLine();
        sendLine("D");
    }
    if (up.find("//BEACON") != std::string::npos) {
        st_.beaconOn = !st_.beaconOn;
        // Twelve cycles of five minutes make the 60 minutes named in the reply, counted anew from
        // this request.
        st_.beaconCycles = 12;
        st_.cycleCounter = 0;
        sendLine("60 MIN BEACON toggled");
        drawStatusLine();
    }
    bool endPass = false;
    if (up.find("//WX") != std::string::npos && !st_.nodeOff) answerWeather(endPass);
    return endPass;
}

// ---- the loop ------------------------------------------------------------------------------

void Node::fiveMinuteCycle() {
    // The next slot is counted from the end of the work, and the short first cycle gives way to
    // the regular 300 seconds.
    auto schedule = [this] {
        st_.cycleLength = 300;
        st_.lastCycleTick = roundEven(io_.clock().now());
        st_.peakWind = "000";
    };
    try {
        readStation();
        logChanges();
    } catch (const NodeError&) {
        // A failing cycle waits for the next slot instead of retrying on every pass.
        schedule();
        throw;
    }
    schedule();
    if (st_.beaconOn && st_.beaconCycles != 0) {
        // With beaconCycles at 2, the first cycle raises the counter to 1 and the second sends.
        // During a connection the counter keeps rising, so an overdue beacon goes out in the first
        // cycle after the disconnect.
        if (st_.cycleCounter >= st_.beaconCycles - 1 && st_.connected == 0) {
            sendWeatherBeacon();
            st_.cycleCounter = 0;
        } else {
            ++st_.cycleCounter;
        }
    }
    // A cycle that falls in minute 50 checks the log once an hour and creates it again if it has
    // gone.
    if (io_.clock().civil().minute == 50) {
        st_.logOpen = false;
        openLog();
    }
}

void Node::dayChange() {
    std::string date = io_.clock().date();
    // Each step runs even when an earlier one failed, so the change happens once.
    std::optional<NodeError> failed;
    try {
        // The history line holds the old day's extremes, so it must be written before they are
        // replaced.
        appendHistory();
    } catch (const NodeError& e) {
        failed = e;
    }
    st_.extremes = freshExtremes(date);
    st_.logOpen = false;
    try {
        writeFullRecord();
    } catch (const NodeError& e) {
        if (!failed) failed = e;
    }
    // The cycle timer and the date move on even after a failure. With the old date kept, pass
    // would run the whole change again each time round.
    st_.lastCycleTick = roundEven(io_.clock().now());
    st_.today = date;
    if (failed) throw *failed;
}

void Node::keyHelp() {
    auto saved = saveScreen();
    screen_.clearRegion();
    screen_.print("\r");
    for (const char* line :
         {"   ALT-B - Toggle Beacon ON/OFF",
          "   ALT-D - Shell to DOS  (Type EXIT to return to Kelvo)",
          "   ALT-E - Edit/See WX.DAT file.", "   ALT-Q - Quit",
          "   ALT-T - Transmit immediately if BEACON ON", "   ALT-U - Toggle Updates/Logging",
          "   ALT-X - Toggle //wx recognition (Wx Node Off)",
          "   PgDn  - Show last 10 stations connected.", "   ESC   - Clear screen"})
        screen_.print(std::string(line) + "\r");
    screen_.print("\r\r");
    // The answer doesn't matter; the prompt only holds the page until ENTER.
    prompt("Press ENTER to continue...");
    restoreScreen(saved);
}

void Node::recentConnections() {
    auto saved = saveScreen();
    screen_.clearRegion();
    // Slots run from 1, the newest, to 10, and empty ones are skipped.
    for (int slot = 1; slot <= 10; ++slot) {
        std::string_view text = st_.recentConnects[slot];
        if (text.empty()) continue;
        // The connect line alone: a prompt or the LF of a CR LF read before it on the same
        // run of text belongs to the lines before.
        size_t notice = text.find("** CONNECTED");
        // In "cmd:\n*** CONNECTED" the notice is found at offset 6 and the line end at 4, so five
        // characters are dropped and "*** CONNECTED" remains. A notice at 0 has nothing before it,
        // and notice - 1 would wrap.
        size_t lineStart = notice == std::string_view::npos || notice == 0
                               ? std::string_view::npos
                               : text.find_last_of("\r\n", notice - 1);
        if (lineStart != std::string_view::npos) text.remove_prefix(lineStart + 1);
        // Up to the character after the TNC's time stamp; a TNC that stamps no connections
        // (CONSTAMP OFF) gives the whole line.
        size_t bracket = text.find(']');
        if (bracket != std::string_view::npos) {
            screen_.print(text.substr(0, bracket + 2));
        } else {
            screen_.print(text.substr(0, text.find_first_of("\r\n")));
            screen_.print("\r");
        }
    }
    screen_.print("\r\r");
    screen_.print("Press any key to continue...");
    waitAnyKey(10);
    restoreScreen(saved);
}

void Node::shellOut() {
    auto saved = saveScreen();
    io_.display().suspend();
    std::string why;
    bool ran = io_.shell().run(why);
    io_.display().resume();
    shownVersion_ = ~0ull;  // the terminal was someone else's meanwhile
    restoreScreen(saved);
    // Printed after the screen is restored, which would otherwise wipe it out.
    if (!ran) screen_.print("Shell: " + why + "\r");
}

void Node::askBeacon() {
    st_.beaconOn = true;
    screen_.locate(7, 21);
    int minutes = promptInteger("Enter BEACON (5 min intervals) ");
    if (minutes == 0) {
        st_.beaconOn = false;
        return;
    }
    // Smaller numbers, negative ones included, become the shortest interval of one cycle.
    if (minutes < 5) minutes = 5;
    screen_.locate(8, 21);
    screen_.print("BText Message ");
    screen_.locate(9, 21);
    st_.beaconText = prompt("").substr(0, 30);
    // Rounds to whole cycles: 12 minutes give 2.4 and so 2 cycles, 13 give 2.6 and so 3.
    st_.beaconCycles = std::max(1L, roundEven(std::fabs(minutes / 5.0)));
    screen_.clearRegion();
    screen_.print("Standby ...");
    // Leaves a new reading in st_ for the first beacon. If it fails, the dialog restores the
    // screen before the error is reported.
    readStation();
    drawStatusLine();
}

void Node::quit() {
    tnc().close();
    station().close();
    st_.logOpen = false;
    // An error while saving is caught here, so it can't keep the node from quitting.
    try {
        saveExtremes();
    } catch (const NodeError& e) {
        screen_.print("Error # " + numText(e.code) + " - WX.DAT not saved\r");
        pump();
    }
    screen_.setColor(7, 0);
    screen_.fullRegion();
    screen_.clearAll();
    screen_.print("Kelvo\r");
    screen_.print(std::string(kVersion) + "\r");
    pump();
    quit_ = true;
}

// A key dealt with here is cleared; one that remains goes on to pass, which acts on PgDn and ALT-Q
// and sends the others to the TNC.
bool Node::handleKey(std::string& key) {
    using platform::altKey;
    if (key.empty()) return false;
    // Wraps a question in saving and restoring the screen. An exception restores it too before
    // going on, so reportError prints on the node's own screen and not inside the box.
    auto dialog = [this, &key](int bottom, auto body) {
        auto saved = saveScreen();
        if (bottom) drawBox(5, bottom);
        try {
            body();
        } catch (...) {
            restoreScreen(saved);
            key.clear();
            throw;
        }
        restoreScreen(saved);
        key.clear();
    };
    if (key == "\x1b") {
        screen_.clearRegion();
        drawStatusLine();
        key.clear();
        screen_.locate(1, 1);
    } else if (key == altKey('H')) {
        keyHelp();
        key.clear();
    } else if (key == altKey('D')) {
        shellOut();
        key.clear();
    } else if (key == altKey('B')) {
        if (st_.beaconOn) {
            st_.beaconOn = false;
            st_.beaconCycles = 0;
            drawStatusLine();
            key.clear();
        } else {
            dialog(10, [this] { askBeacon(); });
        }
    } else if (key == altKey('U')) {
        st_.updatesOff = !st_.updatesOff;
        drawStatusLine();
        key.clear();
    } else if (key == altKey('T')) {
        key.clear();
        readStation();
        sendWeatherBeacon();
        // The next scheduled beacon then comes a full interval after this one.
        st_.cycleCounter = 0;
    } else if (key == altKey('E')) {
        dialog(15, [this] { editExtremes(); });
    } else if (key == altKey('X')) {
        st_.nodeOff = !st_.nodeOff;
        drawStatusLine();
        key.clear();
    }
    return true;
}

bool Node::pass() {
    if (quit_) return false;
    // A key left by a pass that ended early is taken before a new one is read, and exchange
    // empties the store so it is used once.
    std::string key = carriedKey_.empty() ? readKey() : std::exchange(carriedKey_, {});
    bool busy = !key.empty();
    try {
        handleKey(key);
        double now = io_.clock().now();
        // The cycle comes before the day change, so a reading taken in the pass that first sees
        // the new date still counts for the old day. Switching updates back on after a long pause
        // runs the overdue cycle in the next pass.
        if (!st_.updatesOff && now >= st_.lastCycleTick + st_.cycleLength) fiveMinuteCycle();
        if (io_.clock().date() != st_.today) dayChange();
        int waiting = tnc().waiting();
        watchLink(tncLink_);
        watchLink(stationLink_);
        if (waiting > 0) {
            busy = true;
            if (tncInput()) {
                // The pass ends here; a key the operator typed is not lost with it.
                carriedKey_ = key;
                return true;
            }
        }
        // Checked before the connect handling below, so a line that reports a disconnect never
        // enters the list of recent connections.
        if (st_.rxLine.find("** DISCONNECTED") != std::string::npos) {
            st_.rxLine.clear();
            st_.connected = 0;
        }
        // A CR completes the line; until then rxLine keeps growing over several passes.
        if (st_.rxChunk.find('\r') != std::string::npos) {
            if (st_.rxLine.find("** CONNECTED") != std::string::npos) {
                // Copies from the high end down, so each slot is moved before it is overwritten;
                // the tenth drops out.
                for (int slot = 10; slot > 1; --slot)
                    st_.recentConnects[slot] = st_.recentConnects[slot - 1];
                st_.recentConnects[1] = st_.rxLine;
            }
            st_.rxLine.clear();
        }
        if (key == platform::extendedKey(platform::scan::PgDn)) {
            recentConnections();
            key.clear();
        }
        if (key == platform::altKey('Q')) {
            quit();
            return false;
        }
        // What is left of the key is typed through to the TNC, which lets the operator work it
        // directly.
        if (!key.empty() && !tnc().write(key)) throw NodeError{err::kDeviceIo};
        // Empties the station's input in one pass, so records don't pile up between sleeps.
        while (true) {
            int c = station().readChar();
            if (c < 0) break;
            busy = true;
            stationChar(static_cast<char>(c));
        }
    } catch (const NodeError& e) {
        // The steps after the failing one are skipped for this pass only; the loop goes on.
        reportError(e.code);
    }
    // Sleeps only when nothing was done and no key waits. The quarter second shrinks when a cycle
    // is due sooner: 0.1 seconds before it, the wait is 0.1, and never under a millisecond.
    if (!busy && !io_.keys().hasKey()) {
        double wait = 0.25;
        if (!st_.updatesOff) {
            double due = st_.lastCycleTick + st_.cycleLength - io_.clock().now();
            if (due > 0 && due < wait) wait = std::max(due, 1e-3);
        }
        idle(wait);
    }
    return true;
}

// Runs passes for a limited time, measured on wallTime(). False means the node has quit and must
// not be driven further.
bool Node::runFor(double seconds) {
    double start = io_.clock().wallTime();
    while (io_.clock().wallTime() - start < seconds)
        if (!pass()) return false;
    return true;
}

// Never returns normally: a quit leaves the loop and is passed to main as an exit with status 0
// and no message.
void Node::run() {
    startUp();
    while (pass()) {
    }
    throw platform::ProgramExit{0, {}};
}

}  // namespace zolt::kelvo
