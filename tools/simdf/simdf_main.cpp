// sim-df: a simulated Doppler direction finder, reachable as a serial device.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/version.h"
#include "platform/wx_net.h"
#include "sim/sim_df.h"

using namespace zolt;

namespace {
const char* kUsage =
    "Usage: sim-df [--listen [ADDRESS:]PORT] [--pty] [--stdout] [--count N]\n"
    "              [--bearing DEG] [--noise DEG] [--design doppler|vorka] [--rate N]\n"
    "              [--seed N]\n"
    "\n"
    "Sends raw bearings toward a transmitter as a Doppler direction finder does.\n"
    "  --listen [ADDRESS:]PORT  serve them to every TCP client on PORT (0: any free port)\n"
    "                  of ADDRESS: 127.0.0.1 unless given, 0.0.0.0 for every one\n"
    "  --pty           create a pseudo-terminal and print its path (a serial device path)\n"
    "  --stdout        write them to standard output (the default without the above)\n"
    "  --count N       stop after N bearings (default: run until stopped)\n"
    "  --bearing DEG   true bearing to the transmitter, 0-360 (default 0)\n"
    "  --noise DEG     standard deviation of each bearing (default 0)\n"
    "  --design D      doppler: three digits and CR each, for 300 baud (the default);\n"
    "                  vorka: one character each, \"@\" north to \"O\", for 2400 baud\n"
    "  --rate N        bearings a second (default 2, or 8 for vorka)\n"
    "  --seed N        another noise sequence\n"
    "  --help          show these options\n"
    "  --version       show the version\n";
}  // namespace

// Reads the arguments from left to right into outputs and opt, then hands both to runInstrument,
// which gets its bearings from the lambda. A wrong argument ends the program with status 2. --help
// and --version return 0 at once, so arguments after them are not looked at.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    simdf::Options opt;
    platform::InstrumentArgs outputs;
    // std::exit keeps this from returning, so code after a call to bad can rely on the check
    // having passed.
    auto bad = [](const std::string& why) {
        std::fprintf(stderr, "sim-df: %s\n%s", why.c_str(), kUsage);
        std::exit(2);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then goes on to the next option. The
        // reference a still names the option itself.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) bad(a + " needs a value");
            return args[++i];
        };
        std::string why;
        // A true result means the argument belonged to outputs; a filled why then says what was
        // wrong with it.
        if (outputs.take(args, i, why)) {
            if (!why.empty()) bad(why);
            continue;
        }
        auto option = [&](const std::string& name) {
            if (!simdf::parseOptions(name + "=" + value(), opt, why)) bad(why);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(platform::versionText("sim-df").c_str(), stdout);
            return 0;
        } else if (a == "--bearing" || a == "--noise" || a == "--design" || a == "--rate" ||
                   a == "--seed") {
            // Dropping the two dashes turns "--bearing 90" into "bearing=90", the form handed to
            // parseOptions.
            option(a.substr(2));
        } else {
            bad("unknown argument \"" + a + "\"");
        }
    }
    // The rate is worked out after the loop, when opt is complete, so the order of --design and
    // --rate on the command line does not change what samplesPerSecond sees.
    return platform::runInstrument("sim-df", outputs, simdf::samplesPerSecond(opt), [&](long n) {
        return simdf::sampleText(opt.design, simdf::sampleBearing(opt, static_cast<uint64_t>(n)));
    });
}
