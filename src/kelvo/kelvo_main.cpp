// kelvo: the unattended weather node beside a TNC and an Ultimeter II weather station.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelvo/node.h"
#include "kelvo/node_config.h"
#include "kisstnc/kiss_device.h"
#include "platform/platform.h"
#include "platform/program_exit.h"
#include "platform/terminal.h"
#include "platform/text_screen.h"
#include "platform/version.h"
#include "sim/sim_wx.h"

using namespace zolt;

namespace {
// Goes to stdout for --help and behind the error message on stderr for a wrong argument. An option
// added to the loop in main needs its line here too.
const char* kUsage =
    "Usage: kelvo [/SHORT] [/KPH] [--com1 DEV] [--com2 DEV] [--headless] [--script FILE]\n"
    "             [--clock-start \"YYYY-MM-DD HH:MM:SS\"] [--clock-rate N]\n"
    "\n"
    "Keeps WX.CFG, WX.DAT, WX.HST, WX.ERR and its log in the folder it is started in.\n"
    "  /SHORT        answer \"//WX\" with the current weather line only\n"
    "  /KPH          the station's \"#\" records are taken as they stand (no km/h division)\n"
    "  --com1 DEV    device behind COM1: a serial device path, tcp:HOST:PORT, none, or a KISS\n"
    "                TNC or modem: kiss:tcp:HOST:PORT or kiss:/dev/PATH[@BAUD], with options\n"
    "                such as ,call=N0WX,dest=ZOLT,via=RELAY for the node's own calls, or a\n"
    "                server of the internet network: net:HOST[:PORT],call=N0WX[,pass=CODE]\n"
    "  --com2 DEV    device behind COM2, the same kinds, or sim-wx[:OPTIONS] (the simulated\n"
    "                weather station built in)\n"
    "  --headless    run without the terminal screen (for scripts and services)\n"
    "  --script FILE drive the node from a script (key, type, wait, textdump, exit)\n"
    "  --clock-start start the node's clock at this date and time\n"
    "  --clock-rate  run the node's clock N times faster\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "See kelvo(1) for the keys, the remote requests and the files.\n";

// Returns the status instead of exiting, so main can write `return fail(...)` and its objects are
// still destroyed. Bad arguments and settings give 2, a missing terminal gives 1.
int fail(const std::string& why, int status = 2) {
    std::fprintf(stderr, "kelvo: %s\n", why.c_str());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string com[2], script, clockStart, switches;
    bool headless = false;
    double clockRate = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop doesn't read it
        // again as an option. `a` still refers to the option itself, which the "needs a value"
        // message relies on.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(platform::versionText("kelvo").c_str(), stdout);
            return 0;
        } else if (a == "--com1") {
            ok = value(com[0]);
        } else if (a == "--com2") {
            ok = value(com[1]);
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            ok = value(script);
        } else if (a == "--clock-start") {
            ok = value(clockStart);
        } else if (a == "--clock-rate") {
            std::string r, why;
            // A missing value must not reach the rate parser; it falls through to the common check
            // below the chain.
            ok = value(r);
            if (ok && !platform::parseClockRate(r, clockRate, why))
                return fail(why + "\n" + std::string(kUsage));
        } else if (!a.empty() && a[0] == '/') {
            // Slash switches aren't checked here. They are joined with a blank after each and
            // handed to the node as its command line.
            switches += a + " ";
        } else {
            return fail("unknown argument \"" + a + "\"\n" + kUsage);
        }
        if (!ok) return fail(a + " needs a value\n" + kUsage);
    }

    std::string why;
    std::unique_ptr<platform::Clock> clock = platform::makeProgramClock(clockStart, clockRate, why);
    if (!clock) return fail(why);
    std::unique_ptr<platform::Display> display;
    // A second, non-owning pointer to the terminal: the platform object takes over the display
    // itself, yet the terminal is still needed for showing the screen and for suspending it at the
    // end. Null when headless.
    platform::TerminalDisplay* terminal = nullptr;
    if (headless) {
        display = std::make_unique<platform::HeadlessDisplay>();
    } else {
        auto t = platform::TerminalDisplay::open(why);
        if (!t) return fail("no terminal (" + why + "); run it with --headless", 1);
        terminal = t.get();
        display = std::move(t);
    }
    // The clock and display move into the platform here, so from now on the clock is reached
    // through io.clock().
    platform::Platform io(std::move(clock), platform::Files(std::filesystem::current_path()),
                          std::move(display), std::make_unique<platform::SilentSpeaker>(),
                          std::make_unique<platform::TerminalShell>());
    // The KISS and simulated weather devices are registered before the loop below turns the --com
    // texts into devices.
    kisstnc::registerKissDevice(io.clock());
    simwx::registerSimWxDevice(io.clock());
    for (int n = 1; n <= 2; ++n) {
        auto dev = platform::makeSerialDevice(com[n - 1], why);
        if (!dev) return fail("--com" + std::to_string(n) + ": " + why);
        io.setCom(n, std::move(dev));
    }

    // The node keeps references to `io` and `screen`, so both are declared before it and outlive
    // it.
    platform::TextScreen screen;
    kelvo::Node node(io, screen, switches);
    if (!script.empty()) {
        auto s = std::make_unique<platform::Script>();
        if (!s->load(script, why)) return fail(why);
        node.setScript(std::move(s));
    }
    // The node calls this from its pump when the screen has changed. Without a terminal it stays
    // empty and nothing is drawn.
    if (terminal) node.present = [terminal](const platform::TextScreen& s) { terminal->show(s); };

    int status = 0;
    std::string message;
    // run() ends by an exception in the normal case too: status 0 and no message after a quit,
    // status 1 with a reason when the node can't go on.
    try {
        node.run();
    } catch (const platform::ProgramExit& e) {
        status = e.status;
        message = e.message;
    }
    // The devices are let go first, then the drawing callback, and only then is the terminal given
    // back. The messages below are printed after that, so they land on the user's ordinary
    // terminal and not on the node's screen.
    io.setCom(1, nullptr);
    io.setCom(2, nullptr);
    node.present = nullptr;
    if (terminal) terminal->suspend();
    if (!message.empty()) std::fprintf(stderr, "kelvo: %s\n", message.c_str());
    // Only a quit by the operator leaves this farewell; a node that ended with an error prints its
    // reason alone.
    if (node.hasQuit()) std::printf("Kelvo\n%s\n", kelvo::kVersion);
    return status;
}
