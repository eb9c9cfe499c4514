// A script as someone may write one (--script FILE): every line runs in turn, a wait lets
// the program's clock move on, a bad line ends the program with a message naming it. The
// script always ends, each step taking at least one line. Lines that write files (textdump,
// screenshot) become comments here: their argument is any path the operator names.
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/script.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(script) {
    std::string text;
    size_t lines = 0;
    for (size_t from = 0, nl; from <= bytes.size(); from = nl + 1, ++lines) {
        nl = bytes.find('\n', from);
        if (nl == std::string_view::npos) nl = bytes.size();
        std::string line(bytes.substr(from, nl - from));
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos) {
            std::string_view cmd = std::string_view(line).substr(start);
            if (cmd.rfind("textdump", 0) == 0 || cmd.rfind("screenshot", 0) == 0)
                line.insert(0, "#");
        }
        text += line + "\n";
    }
    platform::Script script;
    script.loadText(text);
    platform::ManualClock clock(1'800'000'000);
    platform::Keyboard keys;
    platform::ScriptScreen screen{[] { return std::string(25 * 81, ' '); }, {}, {}};
    try {
        for (size_t steps = 0; !script.finished(); ++steps) {
            require(steps <= lines, "every step takes a line");
            clock.advance(script.waitLeft(clock));
            script.step(clock, keys, screen);
            keys.clear();
        }
    } catch (const platform::ProgramExit& e) {
        require(e.status == 0 || e.message.rfind("script line ", 0) == 0, "a bad line is named");
    }
}
