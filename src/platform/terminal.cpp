/*
 * Drives the user's terminal in raw mode: key bytes are decoded into PC keys, and the text screen
 * goes out as escape sequences. open saves the terminal's settings before anything changes them,
 * and enter and leaveRaw switch between raw mode and those settings. They share gRaw: pump and
 * show do nothing while it is 0, which leaves a suspended terminal to whatever else runs there.
 * The decoder and renderer touch no terminal themselves.
 */
#include "platform/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard.h"

namespace zolt::platform {

namespace {
// Signal handlers can reach only plain data, so the saved terminal state lives here.
termios gSaved;
volatile sig_atomic_t gRaw = 0;
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

void writeAll(const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(STDOUT_FILENO, data, n);
        // An interrupted write is tried again, and a short one continues from where it stopped;
        // any other failure drops the rest.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        data += w;
        n -= static_cast<size_t>(w);
    }
}

void leaveRaw() {
    // The destructor, suspend, the atexit hook and the signal handler can all come here; clearing
    // gRaw below makes later calls do nothing until enter runs again.
    if (!gRaw) return;
    writeAll(kLeave, sizeof kLeave - 1);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved);
    gRaw = 0;
}

void onSignal(int sig) {
    leaveRaw();
    // With the default action back, the raised signal ends the process as it would have without
    // the handler, so the parent sees the true cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // EGA colour order to ANSI

int altScan(char c) {
    if (c >= 'a' && c <= 'z') return scan::Alt[c - 'a'];
    if (c >= 'A' && c <= 'Z') return scan::Alt[c - 'A'];
    return 0;
}
}  // namespace

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(std::string& why) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        why = "standard input and output are not a terminal";
        return nullptr;
    }
    if (::tcgetattr(STDIN_FILENO, &gSaved) < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<TerminalDisplay> t(new TerminalDisplay());
    // Covers exit() calls that never destroy the display. gSaved is already filled here, which
    // leaveRaw and the handlers depend on.
    std::atexit(leaveRaw);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV}) std::signal(sig, onSignal);
    t->enter();
    return t;
}

void TerminalDisplay::enter() {
    // Starts from the settings saved by open, not the current ones, so resume ignores any changes
    // made during a suspension.
    termios raw = gSaved;
    ::cfmakeraw(&raw);
    // Both at zero make read return at once, even with no input. cfmakeraw has also turned the
    // signal keys off, so Ctrl+C arrives as a byte.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    gRaw = 1;
    const char enterSeq[] = "\x1b[?1049h\x1b[H\x1b[2J";
    writeAll(enterSeq, sizeof enterSeq - 1);
}

TerminalDisplay::~TerminalDisplay() {
    leaveRaw();
}

void TerminalDisplay::suspend() {
    leaveRaw();
}

void TerminalDisplay::resume() {
    enter();
}

void TerminalDisplay::pump(Keyboard& keys) {
    if (!gRaw) return;
    char buf[256];
    while (true) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) break;
        pending_.append(buf, static_cast<size_t>(n));
    }
    decodeTerminalKeys(pending_, keys, false);
}

void TerminalDisplay::show(const TextScreen& screen) {
    if (!gRaw) return;
    std::string out = renderTextScreen(screen);
    writeAll(out.data(), out.size());
}

bool stdoutIsTerminal() {
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

void decodeTerminalKeys(std::string& bytes, Keyboard& keys, bool more) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c != 0x1b) {
            if (c == 0x7f)
                keys.push("\b");
            else if (c == '\n')
                keys.push("\r");
            else
                keys.push(std::string(1, static_cast<char>(c)));
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) {
            if (more) break;
            keys.push("\x1b");
            ++i;
            continue;
        }
        char next = bytes[i + 1];
        if (next != '[' && next != 'O') {
            int code = altScan(next);
            if (code)
                keys.push(extendedKey(code));
            else
                keys.push("\x1b");
            // Alt+letter takes both bytes. Otherwise just the ESC is used up and the next byte is
            // decoded on its own, so ESC 5 gives Escape and then 5.
            i += code ? 2 : 1;
            continue;
        }
        // CSI or SS3: parameters, then one final byte from @ to ~.
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        if (j >= bytes.size()) {
            if (more) break;
            i = j;  // an unfinished sequence is dropped
            continue;
        }
        std::string params = bytes.substr(i + 2, j - i - 2);
        char final = bytes[j];
        int code = 0;
        switch (final) {
            case 'A':
                code = scan::Up;
                break;
            case 'B':
                code = scan::Down;
                break;
            case 'C':
                code = scan::Right;
                break;
            case 'D':
                code = scan::Left;
                break;
            case 'H':
                code = scan::Home;
                break;
            case 'F':
                code = scan::End;
                break;
            case 'P':
                code = scan::F1;
                break;
            case 'Q':
                code = scan::F2;
                break;
            case 'R':
                code = scan::F3;
                break;
            case 'S':
                code = scan::F4;
                break;
            case '~': {
                // For ESC [ 3 ; 5 ~ params is 3;5, and atoi stops at the semicolon and gives 3,
                // Del, so the modifier is dropped.
                int n = std::atoi(params.c_str());
                const std::pair<int, int> tilde[] = {
                    {1, scan::Home}, {2, scan::Ins},  {3, scan::Del}, {4, scan::End},
                    {5, scan::PgUp}, {6, scan::PgDn}, {15, scan::F5}, {17, scan::F6},
                    {18, scan::F7},  {19, scan::F8},  {20, scan::F9}, {21, scan::F10},
                    {7, scan::Home}, {8, scan::End}};
                for (auto [num, sc] : tilde)
                    if (n == num) code = sc;
                break;
            }
            default:
                break;
        }
        // Unknown sequences leave code at 0 and are skipped whole, so their bytes do not turn into
        // typed characters.
        if (code) keys.push(extendedKey(code));
        i = j + 1;
    }
    // Removes just what was decoded; with more set, an incomplete sequence stays at the front for
    // the next call.
    bytes.erase(0, i);
}

std::string renderTextScreen(const TextScreen& screen) {
    std::string out = "\x1b[?25l\x1b[H";
    // Start values that match no colour, so the first cell writes its colours.
    int fg = -1, bg = -1;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        out += "\x1b[" + std::to_string(r) + ";1H";
        for (int c = 1; c <= TextScreen::kCols; ++c) {
            const TextScreen::Cell& cell = screen.cell(r, c);
            if (cell.fg != fg || cell.bg != bg) {
                fg = cell.fg;
                bg = cell.bg;
                // The bit worth 8 picks the bright range: fg 14 gives 90 + kAnsi[6] = 93, and bg 1
                // gives 40 + kAnsi[1] = 44.
                out += "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + kAnsi[fg & 7]) + ";" +
                       std::to_string((bg & 8 ? 100 : 40) + kAnsi[bg & 7]) + "m";
            }
            out += cp437Glyph(cell.ch);
        }
    }
    out += "\x1b[0m\x1b[" + std::to_string(screen.row()) + ";" + std::to_string(screen.col()) + "H";
    if (screen.cursorVisible()) out += "\x1b[?25h";
    return out;
}

}  // namespace zolt::platform
