// sim-df: a simulated Doppler direction finder, reachable as a serial device.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/wx_net.h"
#include "simdf/sim_df.h"

using namespace zolt;

namespace {
const char* kUsage =
    "Usage: sim-df [--listen PORT] [--pty] [--stdout] [--count N] [--bearing DEG]\n"
    "              [--noise DEG] [--design doppler|vorka] [--rate N] [--seed N]\n"
    "\n"
    "Sends raw bearings toward a transmitter as a Doppler direction finder does.\n"
    "  --listen PORT   serve them to every TCP client on PORT (0: any free port)\n"
    "  --pty           create a pseudo-terminal and print its path (a serial device path)\n"
    "  --stdout        write them to standard output (the default without the above)\n"
    "  --count N       stop after N bearings (default: run until stopped)\n"
    "  --bearing DEG   true bearing to the transmitter, 0-360 (default 0)\n"
    "  --noise DEG     standard deviation of each bearing (default 0)\n"
    "  --design D      doppler: three digits and CR each, for 300 baud (the default);\n"
    "                  vorka: one character each, \"@\" north to \"O\", for 2400 baud\n"
    "  --rate N        bearings a second (default 2, or 8 for vorka)\n"
    "  --seed N        another noise sequence\n";
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    simdf::Options opt;
    int port = 0;
    bool listen = false, pty = false, toStdout = false;
    long count = -1;
    auto bad = [](const std::string& why) {
        std::fprintf(stderr, "sim-df: %s\n%s", why.c_str(), kUsage);
        std::exit(2);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) bad(a + " needs a value");
            return args[++i];
        };
        std::string why;
        auto option = [&](const std::string& name) {
            if (!simdf::parseOptions(name + "=" + value(), opt, why)) bad(why);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--listen") {
            char* end = nullptr;
            std::string v = value();
            long p = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || p < 0 || p > 65535)
                bad("--listen needs a port number 0-65535");
            port = static_cast<int>(p);
            listen = true;
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--stdout") {
            toStdout = true;
        } else if (a == "--count") {
            char* end = nullptr;
            std::string v = value();
            count = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || count < 0) bad("--count needs a number");
        } else if (a == "--bearing" || a == "--noise" || a == "--design" || a == "--rate" ||
                   a == "--seed") {
            option(a.substr(2));
        } else {
            bad("unknown argument \"" + a + "\"");
        }
    }
    if (!listen && !pty) toStdout = true;

    std::string why;
    std::unique_ptr<platform::StreamServer> server;
    if (listen) {
        server = std::make_unique<platform::StreamServer>();
        if (!server->listen(port, why)) {
            std::fprintf(stderr, "sim-df: cannot listen: %s\n", why.c_str());
            return 1;
        }
        std::printf("sim-df: listening on port %d\n", server->port());
    }
    std::unique_ptr<platform::PtyStream> term;
    if (pty) {
        term = std::make_unique<platform::PtyStream>();
        std::string path;
        if (!term->open(path, why)) {
            std::fprintf(stderr, "sim-df: %s\n", why.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    std::fflush(stdout);

    using clock = std::chrono::steady_clock;
    const double rate = simdf::samplesPerSecond(opt);
    auto start = clock::now();
    for (long sent = 0; count < 0 || sent < count; ++sent) {
        auto due = start + std::chrono::duration_cast<clock::duration>(
                               std::chrono::duration<double>((sent + 1) / rate));
        while (clock::now() < due) {
            if (server) server->acceptClients();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string text =
            simdf::sampleText(opt.design, simdf::sampleBearing(opt, static_cast<uint64_t>(sent)));
        if (server) server->broadcast(text);
        if (term) term->write(text);
        if (toStdout) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
