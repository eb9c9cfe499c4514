// sim-wx: a simulated Ultimeter II weather station, reachable as a serial device.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/version.h"
#include "platform/wx_net.h"
#include "sim/sim_wx.h"

using namespace zolt;

namespace {
const char* kUsage =
    "Usage: sim-wx [--listen [ADDRESS:]PORT] [--pty] [--stdout] [--count N]\n"
    "              [--pattern steady|vary] [--dir 0-15] [--wind MPH] [--temp F]\n"
    "              [--month-rain IN] [--day-rain IN] [--kph]\n"
    "\n"
    "Sends an Ultimeter II record every second, ending CR LF.\n"
    "  --listen [ADDRESS:]PORT  serve the records to every TCP client on PORT (0: any free\n"
    "                  port) of ADDRESS: 127.0.0.1 unless given, 0.0.0.0 for every one\n"
    "  --pty           create a pseudo-terminal and print its path (a serial device path)\n"
    "  --stdout        write the records to standard output (the default without the above)\n"
    "  --count N       stop after N records (default: run until stopped)\n"
    "  --pattern P     steady weather (default) or a varying wind and temperature\n"
    "  --dir D         wind direction as a compass point, 0 = N ... 15 = NNW (default 10, SW)\n"
    "  --wind MPH      wind speed (default 8)\n"
    "  --temp F        temperature in degrees Fahrenheit (default 72)\n"
    "  --month-rain IN rain of the month in inches (default 0)\n"
    "  --day-rain IN   rain of the past 24 hours in inches (default 0)\n"
    "  --kph           send \"#\" records with the wind in km/h\n"
    "  --help          show this help\n"
    "  --version       show the version\n"
    "\n"
    "See sim-wx(1) for the record and examples.\n";

// strtod stops at the first character it cannot use, so end must have reached the terminator:
// "8.5" passes and "8x" does not. Empty text needs its own test, because end is at the terminator
// there too. out is written even when the result is false.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}
}  // namespace

// Fills base and pattern from the arguments before any record is made. An option given twice keeps
// its last value.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    simwx::Weather base;
    simwx::Pattern pattern = simwx::Pattern::Steady;
    platform::InstrumentArgs outputs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Ends the program with status 2 and does not return, so the lines after a failed check
        // are not reached.
        auto bad = [&](const std::string& why) {
            std::fprintf(stderr, "sim-wx: %s\n%s", why.c_str(), kUsage);
            std::exit(2);
        };
        std::string why;
        if (outputs.take(args, i, why)) {
            if (!why.empty()) bad(why);
            continue;
        }
        // Leaves i alone until the next argument has proved to be a number; the ++i then keeps the
        // loop from taking that number for an option. Since the text goes straight to number,
        // "--temp -5" works.
        auto value = [&]() -> double {
            double v = 0;
            if (i + 1 >= args.size() || !number(args[i + 1], v)) bad(a + " needs a number");
            ++i;
            return v;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(platform::versionText("sim-wx").c_str(), stdout);
            return 0;
        } else if (a == "--pattern") {
            // The bounds test must come first: || stops there when --pattern is the last argument,
            // before args[i + 1] is read.
            if (i + 1 >= args.size() || !simwx::parsePattern(args[i + 1], pattern))
                bad("--pattern is steady or vary");
            ++i;
        } else if (a == "--dir") {
            double v = value();
            // The range is tested before the cast, which drops a fraction: 7.9 becomes 7, while
            // 15.5 is refused rather than cut to 15.
            if (v < 0 || v > 15) bad("--dir is a compass point 0-15");
            base.direction = static_cast<int>(v);
        } else if (a == "--wind") {
            base.windMph = value();
        } else if (a == "--temp") {
            base.tempF = value();
        } else if (a == "--month-rain") {
            base.monthRain = value();
        } else if (a == "--day-rain") {
            base.dayRain = value();
        } else if (a == "--kph") {
            // windMph stays in miles per hour and record converts it, so --kph may come before or
            // after --wind.
            base.kph = true;
        } else {
            bad("unknown argument \"" + a + "\"");
        }
    }
    // The rate is one record a second, and n serves as the time in seconds. A varying run
    // therefore follows the record number, not the clock.
    return platform::runInstrument("sim-wx", outputs, 1, [&](long n) {
        return simwx::record(simwx::weatherAt(base, pattern, static_cast<double>(n)));
    });
}
