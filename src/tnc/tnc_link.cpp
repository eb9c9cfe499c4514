#include "tnc/tnc_link.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/status_rows.h"
#include "paths/digipaths.h"
#include "platform/net_device.h"
#include "platform/server_lines.h"
#include "station/error_trap.h"
#include "station/posit_numbers.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {

// "COM1:9600" gives "COM1"; without a colon find returns npos and the whole name is kept.
std::string portLabel(const std::string& port) {
    return port.substr(0, port.find(':'));
}

// Said on standard error at once and on row 25 once the lines received before it are shown
// (showLinkNotices); row 1 shows the TNC's link while it is down.
void linkNotice(Station& s, const std::string& text, int colour, bool retrying) {
    // There is room for one notice: a newer one replaces a notice that showLinkNotices has not yet
    // taken.
    s.tnc.linkNotice = " " + text + " ";
    s.tnc.linkNoticeColour = colour;
    s.io.report("zolt: " + text + (retrying ? "; trying again" : ""));
}

void installErrorHook(Station& s, platform::SerialPort& port, bool tnc) {
    port.onError = [&s, tnc](const std::string& why) {
        // The port comes back by itself; the operator sees the glitch and what was lost.
        s.tnc.lastPortError = why;
        if (tnc && s.tnc.linkLossSaid) return;  // back only for a moment: the same outage
        trapError(s, err::kDeviceIo);
        bool everUp = tnc ? s.tnc.linkEverUp : s.tnc.auxEverUp;
        std::string what = tnc ? "TNC" : "sensor port";
        std::string port = portLabel(tnc ? s.cfg.tncPort : s.cfg.auxPort);
        linkNotice(s,
                   what + (everUp ? " link lost (" : " not reachable (") + port + " " + why + ")",
                   12, true);
        if (!tnc || !s.cfg.tncPresent) return;
        s.tnc.linkLossSaid = true;
        s.tnc.linkDown = true;
        showLinkState(s);
    };
}

// A server link in place of a TNC, or null.
platform::NetCodec* serverLink(Station& s) {
    return s.cfg.tncPresent ? platform::netLink(s.tncPort()) : nullptr;
}

void command(Station& s, std::string_view text) {
    sendTnc(s, text);
    // A server link answers at once: the TNC's pacing is no use there.
    if (!serverLink(s)) tncWait(s, 0.02);
}

// The server's filter around the own position, as wide as the map in view.
std::string stationFilter(Station& s) {
    auto own = readPositNumbers(s.tab.PositList.line(0));
    return platform::rangeFilter(own.lat, own.lon, s.op.viewRange);
}

// The U command on a server link: the filter takes the place of the path.
void changeServerFilter(Station& s, platform::NetCodec& net) {
    showSetupSummary(s);
    std::string filter = askLine(s, "Server filter " + net.filter() + ".  Enter new filter? ");
    if (!filter.empty() && !s.op.answerCut) {
        sendTncRaw(s, kCtrlC);
        command(s, "FILTER " + filter);
        command(s, "conv");
    }
    showSetupSummary(s);
}

void readUnprotoPath(Station& s) {
    flushTnc(s);
    sendTnc(s, "UN ");
    std::string reply = readTncReply(s, 1);
    int p = find(upper(reply), "ZOLT", 4);
    if (p > 0) s.cfg.unprotoPath = std::string(colsFrom(reply, p + 9));
}

void printNotice(Station& s, std::string_view text, int colour) {
    s.gfx().printAt(1, 60, text);
    frameRow(s, 1, colour);
}

void beep(Station& s) {
    s.tone(800, 4.5);
}

// The unsigned parameter matters: as a signed char, a byte above 127 would be negative and count
// as a control character.
bool isCtrl(unsigned char c) {
    return c < 32 || c == 127;
}

std::string_view withoutLeadingControls(std::string_view line) {
    size_t drop = 0;
    while (drop < line.size() && static_cast<unsigned char>(line[drop]) < 32) ++drop;
    return line.substr(drop);
}

// The characters of a source call as the TNC prints it ("N0ABC-7", "N0ABC*").
bool callText(std::string_view text) {
    if (!text.empty() && text.back() == '*') text.remove_suffix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// What is left when the time ran out: the start of a frame the TNC is still printing?
bool mayBeginFrame(std::string_view text) {
    size_t gt = text.find('>');
    std::string_view source = text.substr(0, gt);
    if (source.size() > 9 || (gt != std::string_view::npos && source.size() < 3)) return false;
    return callText(source);
}

// Frames wait in order, as many as the port itself holds: a server link brings a thousand
// lines a second, all of them frames. Beyond that the oldest go, as from a full port buffer.
constexpr size_t kMaxHeldBytes = platform::SerialPort::kReceiveLimit;
void holdFrame(Station& s, std::string_view line) {
    auto& held = s.tnc.heldFrames;
    while (!held.empty() && s.tnc.heldBytes + line.size() > kMaxHeldBytes) {
        s.tnc.heldBytes -= held.front().size();
        held.pop_front();
        trapError(s, err::kCommOverflow);
    }
    held.emplace_back(line);
    s.tnc.heldBytes += line.size();
}

// Whether the next line, already arrived whole, is a frame; looks without waiting.
bool frameFollows(Station& s) {
    auto& buf = s.tnc.tncRxBuffer;
    auto& port = s.tncPort();
    while (buf.find('\r') == std::string::npos && buf.size() < kMaxTncLine && port.waiting() > 0)
        buf += port.readUntilCr();
    size_t cr = buf.find('\r');
    if (cr == std::string::npos) return false;
    std::string_view next = withoutLeadingControls(std::string_view(buf).substr(0, cr));
    next.remove_prefix(promptLength(next));
    return frameLine(next);
}

// One line of the TNC's output into `line` (its room reused); false when the time ran out
// before a CR.
bool takeLine(Station& s, double timeout, std::string& line) {
    auto& buf = s.tnc.tncRxBuffer;
    auto& port = s.tncPort();
    // The commonest case: nothing kept here, and a whole line waits in the port's buffer (it
    // was looked at just before). It goes straight to the caller's line.
    if (buf.empty() && port.takeLine(line)) {
        if (!line.empty() && static_cast<unsigned char>(line[0]) < 32)
            line.erase(0, line.size() - withoutLeadingControls(line).size());
        return true;
    }
    double start = 0;
    bool started = false;  // the clock is read when the first wait begins
    line.clear();
    for (;;) {
        auto cr = buf.find('\r');
        if (cr != std::string::npos) {
            line.assign(withoutLeadingControls(std::string_view(buf).substr(0, cr)));
            buf.erase(0, cr + 1);
            return true;
        }
        if (buf.size() >= kMaxTncLine) {
            // Noise without line ends: taken as one (over-long) line, never gathered for ever.
            line.assign(withoutLeadingControls(std::string_view(buf).substr(0, kMaxTncLine)));
            buf.erase(0, kMaxTncLine);
            return true;
        }
        if (port.waiting() > 0) {
            // A line at a time: the port takes lines off its buffer in linear time, and what
            // is kept here stays one line long.
            port.appendUntilCr(buf);
            continue;
        }
        double t = s.now();
        if (!started || t < start) start = t;  // t < start: midnight
        started = true;
        if (t - start >= timeout) {
            line.assign(withoutLeadingControls(buf));
            buf.clear();
            return false;
        }
        // Until the TNC sends or the time is up; a key waiting does not end the wait.
        s.io.idle(start + timeout - t, false);
    }
}

}  // namespace

// Each control character is replaced by one space, so the length stays the same and a CR inside
// the text cannot end the line early and start a second one.
std::string tncSafeText(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return isCtrl(c); }, ' ');
    return out;
}

void sendTnc(Station& s, std::string_view text) {
    s.tncPort().write(tncSafeText(text) + "\r");
}

void sendTncRaw(Station& s, std::string_view bytes) {
    s.tncPort().write(bytes);
}

void flushTnc(Station& s) {
    if (!s.cfg.tncPresent) return;
    tncWait(s, 0.01);
    std::string text = std::exchange(s.tnc.tncRxBuffer, {}) + s.tncPort().readAll();
    std::string_view rest = text;
    for (;;) {
        size_t cr = rest.find('\r');
        std::string_view piece = withoutLeadingControls(rest.substr(0, cr));
        piece.remove_prefix(promptLength(piece));
        if (cr == std::string_view::npos) {
            // A frame the TNC is still printing is read whole later.
            if (mayBeginFrame(piece)) s.tnc.tncRxBuffer.assign(piece);
            break;
        }
        if (frameLine(piece)) holdFrame(s, piece);
        rest.remove_prefix(cr + 1);
    }
}

std::string readTncLine(Station& s, double timeout) {
    std::string line;
    takeLine(s, timeout, line);
    return line;
}

std::string readTncReply(Station& s, double timeout) {
    double start = s.now();
    // A prompt with a frame printed onto it: the TNC has answered, so what is not here yet is
    // not waited for (a server link sends frames without end, and would hold us till timeout).
    std::string prompt;
    for (;;) {
        double now = s.now();
        if (now < start) start = now;  // midnight
        double left = prompt.empty() ? std::max(0.0, timeout - (now - start)) : 0.0;
        std::string line;
        bool complete = takeLine(s, left, line);
        size_t prompts = promptLength(line);
        std::string_view rest = std::string_view(line).substr(prompts);
        if (complete && frameLine(rest)) {
            holdFrame(s, rest);
            if (prompts > 0) prompt = line.substr(prompts - 4, 4);
            continue;
        }
        // The line end a TNC prints to start a frame on a line of its own.
        if (complete && line.empty() && frameFollows(s)) continue;
        if (!complete && mayBeginFrame(rest)) {
            s.tnc.tncRxBuffer.insert(0, rest);
            line.resize(prompts);
        }
        if (line.empty() && !complete && !prompt.empty()) return prompt;
        return line;
    }
}

size_t promptLength(std::string_view line) {
    size_t n = 0;
    while (line.substr(n, 4) == "cmd:" || line.substr(n, 4) == "pms:") n += 4;
    return n;
}

bool frameLine(std::string_view line) {
    size_t gt = line.find('>');
    if (gt < 3 || gt > 9 || !callText(line.substr(0, gt))) return false;
    size_t colon = line.find(':', 6);
    return colon != std::string_view::npos && colon > gt;
}

bool framesHeld(const Station& s) {
    return !s.tnc.heldFrames.empty();
}

std::string nextReceivedLine(Station& s) {
    std::string line;
    nextReceivedLine(s, line);
    return line;
}

void nextReceivedLine(Station& s, std::string& line) {
    auto& held = s.tnc.heldFrames;
    if (held.empty()) {
        takeLine(s, 1, line);
        return;
    }
    line.swap(held.front());
    held.pop_front();
    s.tnc.heldBytes -= line.size();
}

void openPorts(Station& s) {
    auto& c = s.cfg;
    s.op.mcrPort = 1020;
    if (mid(c.tncPort, 4, 1) == "2") s.op.mcrPort = 764;
    auto& tnc = s.tncPort();
    installErrorHook(s, tnc, true);
    if (auto* net = serverLink(s)) net->setDefaultFilter(stationFilter(s));
    s.tnc.linkEverUp = tnc.open(static_cast<int>(valueOf(c.tncBaud)));
    s.tnc.linkRestores = tnc.restores();
    // Still connecting after open()'s wait: as good as down until it answers.
    if (!s.tnc.linkEverUp && c.tncPresent) s.tnc.linkDown = true;
    if (c.gpsOn || c.wxOn || c.dfOn != 0 || c.loranOn) {
        auto& aux = s.auxPort();
        if (&aux != &tnc) installErrorHook(s, aux, false);
        s.tnc.auxEverUp = aux.open(static_cast<int>(valueOf(c.loranOn ? "600" : c.auxBaud)));
        s.tnc.auxRestores = aux.restores();
    }
    // A TNC that is not there yet is set up when it comes.
    if (c.tncPresent && !s.tnc.linkDown) initTnc(s);
    showLinkNotices(s);
    s.tm.nextBeaconTime = s.now() + 2;
    s.tm.nextPosTime = s.now() + 2;
}

void showLinkNotices(Station& s) {
    if (auto* net = serverLink(s); net && s.tnc.linkNotice.empty()) {
        std::string said = net->takeNotice();
        if (!said.empty()) linkNotice(s, said, 14, false);
    }
    if (s.tnc.linkNotice.empty()) return;
    showLinkMessage(s, std::exchange(s.tnc.linkNotice, {}), s.tnc.linkNoticeColour);
}

bool tncLinkDown(const Station& s) {
    return s.tnc.linkDown;
}

bool tncLinkRestored(Station& s) {
    const auto& c = s.cfg;
    if ((c.gpsOn || c.wxOn || c.dfOn != 0 || c.loranOn) && &s.auxPort() != &s.tncPort()) {
        auto& aux = s.auxPort();
        if (aux.isOpen()) s.tnc.auxEverUp = true;
        if (aux.restores() != s.tnc.auxRestores) {
            s.tnc.auxRestores = aux.restores();
            linkNotice(
                s, "sensor port link restored (" + portLabel(c.auxPort) + " " + aux.name() + ")",
                10, false);
        }
    }
    if (!c.tncPresent) return false;
    auto& port = s.tncPort();
    if (port.isOpen()) s.tnc.linkEverUp = true;
    // Restored once it is up when the station looks, not when it came back for a moment.
    if (port.restores() == s.tnc.linkRestores || !port.isOpen()) return false;
    s.tnc.linkRestores = port.restores();
    s.tnc.linkLossSaid = false;
    s.tnc.linkDown = false;
    s.tnc.linkRestoredTime = s.now();
    linkNotice(s, "TNC link restored (" + portLabel(c.tncPort) + " " + port.name() + ")", 10,
               false);
    return true;
}

void initTnc(Station& s) {
    auto& c = s.cfg;
    std::string date = s.io.clock().date();  // MM-DD-YYYY
    s.tnc.newStampFormat = left(date, 2) > std::string_view("10") || right(date, 1) > "4";
    printNotice(s, " * Initializing TNC *", 14);
    std::string unproto = s.sw.spclOnly ? "UN SPCL VIA " : "UN ZOLT VIA ";
    sendTncRaw(s, kCtrlC);
    tncWait(s, 0.04);
    if (c.tncAea) {
        sendTncRaw(s, std::string(kCtrlC) + kCtrlC);
        pause(s, 1.2);
        for (auto cmd : {"EXP on", "ALFP off", "ACRD 0", "ALFD off", "MON 2"}) command(s, cmd);
    } else {
        for (auto cmd : {"EXP on", "SCR 0", "LFadd off", "AUTOLF off", "MCOM off", "MON ON"})
            command(s, cmd);
    }
    for (auto cmd : {"Echo off", "FLow off", "PACLen 128", "MSTamp off", "MRPT ON", "HEA off",
                     c.todayForms ? "DIGi off" : "DIGi on", "B E 0"})
        command(s, cmd);
    command(s, unproto + c.unprotoPath);
    command(s, "MYCALL " + rtrim(left(s.tab.PositList.line(0), 9)));
    if (c.hfBand) {
        if (c.tncKam) command(s, "~a");
        for (auto cmd : {"MAX 1", "AX25 off", "TXD 50", "MYA echo"}) command(s, cmd);
        s.op.myAlias = "ECHO";
    } else {
        if (c.tncKam) command(s, "|a");
        // Today's channel has no RELAY alias: the station digipeats only when made WIDE.
        if (!c.todayForms) {
            command(s, "MYA RELAY");
            s.op.myAlias = "RELAY";
        }
    }
    command(s, "conv");
    printNotice(s, spaces(21), 14);
    s.tab.PositList.edit(0, [](std::string& own) {
        for (int col : {45, 53})
            if (upper(cols(own, col, col + 3)) == "WIDE") putCols(own, col, "....");
    });
}

void changeUnprotoPath(Station& s) {
    if (auto* net = serverLink(s)) {
        changeServerFilter(s, *net);
        return;
    }
    sendTncRaw(s, kCtrlC);
    showSetupSummary(s);
    readUnprotoPath(s);
    std::string path =
        askLine(s, "Currently via " + s.cfg.unprotoPath + ".  Enter new path, or NONE? ");
    // A path cut short at the end of the row is not the one typed.
    std::string problem = s.op.answerCut ? "too long for the prompt row"
                          : path.empty() ? ""
                                         : digipathProblem(path);
    if (!problem.empty()) {
        // The TNC keeps the path it has. The message stays until the summary covers it.
        promptRow(s);
        s.gfx().print("DIGIPATH REFUSED: " + problem);
        beep(s);
        pause(s, 2);
    } else if (!path.empty()) {
        sendTnc(s, unprotoCommand(path));
        tncWait(s, 0.2);
        tncWait(s, 0.003 * static_cast<double>(path.size()));
        readUnprotoPath(s);
    }
    command(s, "conv");
    showSetupSummary(s);
}

void tncSendStep(Station& s) {
    auto& g = s.gfx();
    s.tnc.lastSendTime = s.now();
    printNotice(s, " Sending to TNC      ", 14);
    s.tone(3000, 1);
    if (serverLink(s)) return;  // no TNC to wait for, and no GATE on the internet
    pause(s, 0.2);
    if (s.cfg.hfBand || s.cfg.unprotoPath.find("GATE") == std::string::npos) return;
    beep(s);
    double ay = s.op.aspectY;
    g.fillBox(120, static_cast<int>(118 * ay), 526, static_cast<int>(246 * ay), 12);
    static constexpr const char* kWarning[] = {
        " You have GATE included in your VHF path!  Every ",
        " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
        " sends is being forced out onto HF via the local ",
        " GATEway.  HF is four times slower and a few VHF ",
        " stations with GATE set, will tie up the HF ZOLT ",
        " net nationwide!  GATE was designed for HF boats ",
        " and mobiles to relay their  movements back home ",
        " onto VHF.  The net will choke if VHFers use it. ",
    };
    int row = 10;
    for (auto line : kWarning) g.printAt(row++, 17, line);
    beep(s);
}

void transmitText(Station& s, std::string_view text) {
    tncSendStep(s);
    sendTnc(s, text);
}

void commandModeCheck(Station& s) {
    std::string reply = readTncReply(s, 1);
    if (reply.empty()) {
        sendTncRaw(s, "\r");
        tncWait(s, 0.02);
        reply = readTncReply(s, 1);
    }
    if (right(reply, 4) != "cmd:") s.gfx().print(" *TNC not respondng*");
}

void restoreTnc(Station& s) {
    auto& g = s.gfx();
    sendTncRaw(s, kCtrlC);
    beep(s);
    g.printAt(11, 3,
              "ZOLT has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
    frameRow(s, 11, 14);
    g.printAt(13, 3,
              "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ");
    g.locate(13, 74);
    std::string every = readLine(s, 5);
    if (every.empty()) every = "120";
    command(s, "B E " + every);
    // The TNC goes on beaconing by itself after this, so a path through GATE is not left in it.
    if (s.cfg.unprotoPath.find("GATE") != std::string::npos) sendTnc(s, "UN ZOLT VIA RELAY");
    int row = 17;
    for (auto line : {
             " ZOLT  has modified the following TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW ",
             " HEADERLINE, LFADD, SCRN, and  AUTOLF.   It will restore these to your settings ",
             " as set in the  RESTORE.TNC file.   Use an EDITOR  to modify them  as you like. ",
             " If you have an AEA TNC,  use the N command to see what AEA commands were used. ",
         })
        g.printAt(row++, 1, line);
    std::vector<std::string> lines;
    if (s.io.files().readLines("RESTORE.TNC", lines) != 0) return;
    // The first line of the file is not sent to the TNC.
    for (size_t i = 1; i < lines.size(); ++i) command(s, lines[i]);
    // Sent raw because the text has its own line end, which sendTnc would turn into spaces.
    sendTncRaw(s, s.cfg.tncAea ? "ALFD ON\r\n" : "AUTOLF ON\r\n");
}

// Passes keys to the port and received characters to the screen until Escape, Alt-X or the time
// limit. Received data is shown before the next key is read.
void terminalMode(Station& s, char choice, const std::string& banner) {
    auto& g = s.gfx();
    auto& port = s.tncPort();
    s.op.errorSource = "TNCcomms";
    if (!s.cfg.tncPresent) return;
    bool shared = choice == 'G';
    // DTR off hands the shared line to the GPS; DTR and RTS on give it to the TNC.
    if (shared) {
        port.setDtr(false);
    } else {
        port.setDtr(true);
        port.setRts(true);
    }
    if (left(banner, 3) == "***" || left(banner, 3) == "Ent") {
        sendTncRaw(s, kCtrlC);
        tncWait(s, 0.1);
        g.cls();
        g.print(banner);
        g.newline();
        g.newline();
        g.locate(3, 1);
        for (auto cmd : {"FLOW on", "BK off", "Echo ON"}) command(s, cmd);
        if (left(banner, 8) == "*** CONN") {
            tncWait(s, 0.2);
            sendTnc(s, "K");
        }
        g.printAt(25, 1,
                  "****** ZOLT monitoring is disabled.      To return to ZOLT, hit ESCAPE  ******");
    }
    tncWait(s, 0.01);
    s.tnc.tncRxBuffer.clear();
    port.readAll();
    bool ega = s.op.screenType == ScreenType::Ega;
    if (ega) g.setColor(15, 1);
    // 240 s on VHF and 360 s on HF, counted from the last key; received text does not extend it.
    double limit = 120 + 120 * (s.cfg.hfBand ? 2 : 1);
    double lastActivity = s.now();
    g.locate(1, 1);
    bool altX = false;
    bool afterBackspace = false;
    const std::string esc = "\x1b";
    for (;;) {
        s.io.pump();
        if (port.waiting() > 0) {
            for (char c : port.readAll()) {
                // Swallows the backslash with which the TNC answers a backspace. The flag covers
                // one character only, so a backslash arriving later is shown.
                if (c == '\\' && afterBackspace) {
                    afterBackspace = false;
                    continue;
                }
                afterBackspace = false;
                if (c == '\r')
                    g.newline();
                else if (c != '\n')
                    g.print(std::string_view(&c, 1));
            }
            continue;
        }
        std::string k = s.io.keys().read();
        if (k.empty()) {
            if (elapsed(s.now(), lastActivity, limit)) break;
            s.io.idle(0.05);
            continue;
        }
        lastActivity = s.now();
        if (k == esc) break;
        // Alt-X arrives as two bytes, zero and 45. It leaves without the closing commands below,
        // so the TNC stays in the mode the operator left it in.
        if (k.size() == 2 && k[0] == '\0' && k[1] == 45) {
            altX = true;
            break;
        }
        sendTncRaw(s, k);
        if (k == "\b") {
            afterBackspace = true;
            // The cursor stops at column 1, and is set back after the print so that the next
            // character overwrites the mark.
            int r = g.cursorRow(), c = std::max(1, g.cursorCol() - 1);
            g.locate(r, c);
            g.print("\x16");
            g.locate(r, c);
        }
    }
    if (ega) g.setColor(15, 0);
    if (!altX) {
        sendTncRaw(s, kCtrlC);
        for (auto cmd : {"Echo OFF", "FLOW off", "MCON off", "D"}) command(s, cmd);
        sendTnc(s, "CONV");
    }
    g.newline();
    g.print("ZOLT HAS RESUMED PROCESSING...");
    g.printAt(23, 1, "Enter next ZOLT command...");
    // Takes the shared line back from the GPS.
    if (shared) port.setDtr(true);
    s.op.errorSource.clear();
}

}  // namespace zolt
