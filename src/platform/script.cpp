/*
 * Turns script text into key presses, mouse events, timed pauses and screen captures. Loading
 * splits the text into lines and rewinds to the first; each step then runs lines from the saved
 * position until a wait begins, the lines run out or ProgramExit is thrown. The position and the
 * wait's end are kept between steps, so the caller's own work goes on during a wait.
 */
#include "platform/script.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/files.h"
#include "platform/program_exit.h"

namespace zolt::platform {

namespace {
// What a message shows of a line: control bytes as \xNN, so that stderr gets no raw ones.
std::string shown(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            out += "\\x";
            // High half first, then low: a tab (9) becomes \x09. Bytes from 128 up pass unchanged,
            // which keeps UTF-8 whole.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}
}  // namespace

bool Script::load(const std::string& path, std::string& why) {
    std::string text, reason;
    bool cut = false;
    if (!readRegularFile(path, kMaxBytes, text, cut, reason)) {
        why = "cannot read script " + shown(path) + ": " + reason;
        return false;
    }
    // Refused before loadText, so a script loaded earlier stays in place.
    if (cut) {
        why = "script " + shown(path) + " is larger than " + std::to_string(kMaxBytes >> 20) +
              " MB, the most a script may hold";
        return false;
    }
    loadText(text);
    return true;
}

void Script::loadText(const std::string& text) {
    lines_.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the \n; with CRLF endings the \r would become part of the argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
    }
    next_ = 0;
    waiting_ = false;
}

double Script::waitLeft(Clock& clock) const {
    // waitUntil_ still holds the last wait's end here, so it counts only while waiting_ is set.
    if (!waiting_) return 0;
    double left = waitUntil_ - clock.wallTime();
    return left > 0 ? left : 0;
}

ScriptScreen graphicsScreen(const Graphics& g) {
    // The callbacks hold g by reference, so it must outlive them. The empty last one is
    // windowshot, which Platform::pump fills in.
    return {[&g] { return g.textDump(); },
            [&g](const std::string& path, std::string& why) { return savePng(g, path, why); },
            {}};
}

void Script::step(Clock& clock, Keyboard& keys, const ScriptScreen& screen) {
    if (waiting_) {
        if (clock.wallTime() < waitUntil_) return;
        waiting_ = false;
    }
    while (next_ < lines_.size()) {
        size_t number = next_ + 1;
        // Moved on before the line runs, so a wait resumes after itself.
        std::string line = lines_[next_++];
        auto bad = [&](const std::string& why) {
            // Always throws, so the code after a failed check can rely on it, as *k does below.
            throw ProgramExit{2, "script line " + std::to_string(number) + ": " + why};
        };
        if (line.size() > kMaxLine)
            bad("longer than " + std::to_string(kMaxLine) + " characters, the most a line may hold");
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line.erase(0, start);
        // Only the first space separates: "type  a" with two spaces types a space, then a.
        std::string cmd = line.substr(0, line.find(' '));
        std::string arg = line.size() > cmd.size() ? line.substr(cmd.size() + 1) : "";
        if (cmd == "key") {
            auto k = keyFromName(arg);
            if (!k) bad("unknown key \"" + shown(arg) + "\"");
            keys.push(*k);
        } else if (cmd == "click") {
            // At a framebuffer pixel, as a window delivers it.
            int x = -1, y = -1;
            char extra = 0;
            // The %c catches trailing text: "10 20 x" converts three items and is refused, "10 20"
            // gives two.
            if (std::sscanf(arg.c_str(), "%d %d %c", &x, &y, &extra) != 2 || x < 0 ||
                x >= Graphics::kWidth || y < 0 || y >= 350)
                bad("click needs X Y, a pixel of the 640 x 350 screen");
            keys.pushMouse({MouseEvent::Kind::Click, x, y});
        } else if (cmd == "wheel") {
            if (arg != "up" && arg != "down") bad("wheel needs up or down");
            keys.pushMouse({arg == "up" ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown,
                            0, 0});
        } else if (cmd == "type") {
            for (char c : arg) keys.push(std::string(1, c));
        } else if (cmd == "wait") {
            char* end = nullptr;
            double secs = std::strtod(arg.c_str(), &end);
            // strtod also accepts "inf" and "nan", and stops at the s of "5s"; all three are
            // refused. Zero is allowed and still ends this step.
            if (arg.empty() || *end != '\0' || !std::isfinite(secs) || secs < 0)
                bad("wait needs a number of seconds");
            waiting_ = true;
            waitUntil_ = clock.wallTime() + secs;
            return;
        } else if (cmd == "screenshot") {
            std::string why;
            if (!screen.screenshot) bad("this program has no screenshots");
            if (arg.empty() || !screen.screenshot(arg, why)) bad("screenshot failed: " + shown(why));
        } else if (cmd == "windowshot") {
            std::string why;
            if (!screen.windowshot) bad("this program shows no window");
            // The path is tested first, so the callback never gets an empty one.
            if (arg.empty() || !screen.windowshot(arg, why)) bad("windowshot failed: " + shown(why));
        } else if (cmd == "textdump") {
            std::ofstream out(arg, std::ios::binary);
            out << screen.textDump();
            if (arg.empty() || !out) bad("cannot write text dump " + shown(arg));
        } else if (cmd == "exit") {
            throw ProgramExit{0, {}};
        } else {
            bad("unknown command \"" + shown(cmd) + "\"");
        }
    }
}

}  // namespace zolt::platform
