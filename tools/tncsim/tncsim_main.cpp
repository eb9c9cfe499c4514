// tncsim: one simulated radio channel with a TNC for every TCP client, a KISS port for every
// KISS client and an optional pseudo-terminal, fed by a capture or the demo traffic.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "forms/clock_text.h"
#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/version.h"
#include "sim/channel.h"
#include "sim/dx_cluster.h"
#include "sim/replay.h"
#include "sim/scenario.h"
#include "tncsim/kiss_port.h"

using namespace zolt;
using namespace zolt::tncsim;
namespace net = zolt::platform::net;

namespace {

const char* kUsage =
    "Usage: tncsim [--listen PORT[:CALL]]... [--kiss-listen PORT]... [--pty] [--replay FILE]\n"
    "              [--scenario demo|dxcluster] [--log FILE] [--aea] [--nodigi]\n"
    "              [--drop PERCENT] [--seed N]\n"
    "              [--clock-start \"YYYY-MM-DD HH:MM:SS\"] [--clock-rate N]\n"
    "  --listen   a TNC for every TCP client on 127.0.0.1:PORT (0: any free port);\n"
    "             CALL is the MYCALL those TNCs start with\n"
    "  --kiss-listen  a KISS port (TNC port 0) on the same channel for every TCP client on\n"
    "             127.0.0.1:PORT, as a software modem serves it\n"
    "  --pty      one more TNC on a pseudo-terminal (its path is printed)\n"
    "  --replay   play a monitor capture onto the channel, from a second after the\n"
    "             first TNC is put in converse mode (CONV or K)\n"
    "  --scenario demo  generate the demo traffic; dxcluster: a DX cluster node sending spots\n"
    "  --log      write every frame on the channel with its time\n"
    "  --aea      TNCs print monitored frames in the AEA form\n"
    "  --nodigi   no digipeaters on the channel\n"
    "  --drop     lose PERCENT (0-100) of the frames on the channel at random, relays too\n"
    "  --seed     start the draws of --drop at N, so that a run can be repeated (a new\n"
    "             seed every run when none is given)\n"
    "  --clock-start  start the channel's clock at this date and time\n"
    "  --clock-rate   run the channel's clock N times faster\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "See tncsim(1) for the channel, the TNC commands and examples.\n";

struct Listener {
    int fd = -1;
    int port = 0;
    // Stays in force when the --listen value has no colon; a KISS listener never changes or uses
    // it.
    std::string call = "NOCALL";
    bool kiss = false;
};

// A text-mode client has its own TNC; a KISS client a KISS port on the channel.
struct Client {
    // Exactly one of tnc and kiss is set, and the main loop picks the read and write path by which
    // one it is. The TNC belongs to the client, while kiss only borrows a port that the channel
    // owns, so it must be taken off the channel before the client is dropped.
    int fd = -1;
    std::unique_ptr<Tnc> tnc;
    KissPort* kiss = nullptr;
    // Output the socket has not taken yet, carried over from one round of the main loop to the
    // next.
    std::string toSend;
};

// 1,048,576 bytes, applied to each client's output and to the pseudo-terminal's separately.
constexpr size_t kClientBacklog = 1 << 20;

// Real seconds for timing the accept pause, independent of --clock-start and --clock-rate.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Hands back the exit status, so that main can end with "return fail(...)"; the usage text follows
// the reason even for failures that are not about options.
int fail(const std::string& why) {
    std::fprintf(stderr, "tncsim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> listens, kissListens;
    bool pty = false, aea = false, digis = true, demo = false, dxcluster = false;
    std::string replayFile, logFile, clockStart;
    double rate = 1, dropPercent = 0;
    std::optional<uint32_t> seed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the option's value. With nothing left it returns false, which makes the
        // option's branch fail and drops through to the last else, hence "incomplete" in that
        // message. The next argument is taken whatever it looks like: "--log --pty" logs to a file
        // named "--pty". Branches with an empty body have done their work in this call.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(platform::versionText("tncsim").c_str(), stdout);
            return 0;
        } else if (a == "--listen" && value(v)) {
            listens.push_back(v);
        } else if (a == "--kiss-listen" && value(v)) {
            kissListens.push_back(v);
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--aea") {
            aea = true;
        } else if (a == "--nodigi") {
            digis = false;
        } else if (a == "--replay" && value(replayFile)) {
        } else if (a == "--scenario" && value(v)) {
            if (v == "demo")
                demo = true;
            else if (v == "dxcluster")
                dxcluster = true;
            else
                return fail("the scenarios are \"demo\" and \"dxcluster\"");
        } else if (a == "--drop" && value(v)) {
            char* end = nullptr;
            dropPercent = std::strtod(v.c_str(), &end);
            // The range test is negated as a whole so that "nan", which strtod accepts, is refused
            // too: every comparison with it is false. An empty value needs its own test, since
            // there *end is already the terminator.
            if (v.empty() || *end != '\0' || !(dropPercent >= 0 && dropPercent <= 100))
                return fail("--drop takes a percentage from 0 to 100, not \"" + v + "\"");
        } else if (a == "--seed" && value(v)) {
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the number round, so a leading one is
            // refused here. A number too long for the type comes back as the largest value and
            // fails the upper limit.
            if (v.empty() || v[0] == '-' || *end != '\0' || n > 0xFFFFFFFFull)
                return fail("--seed takes a number from 0 to 4294967295, not \"" + v + "\"");
            seed = static_cast<uint32_t>(n);
        } else if (a == "--log" && value(logFile)) {
        } else if (a == "--clock-start" && value(clockStart)) {
        } else if (a == "--clock-rate" && value(v)) {
            std::string why;
            if (!platform::parseClockRate(v, rate, why)) return fail(why);
        } else {
            return fail("unknown or incomplete option \"" + a + "\"");
        }
    }
    if (listens.empty() && kissListens.empty() && !pty)
        return fail("give --listen PORT, --kiss-listen PORT or --pty");

    std::string clockWhy;
    // Declared before the channel, which keeps a plain pointer to it, so that it is destroyed
    // after the channel.
    std::unique_ptr<platform::SystemClock> clock =
        platform::makeProgramClock(clockStart, rate, clockWhy);
    if (!clock) return fail(clockWhy);

    Channel channel(clock.get());
    if (digis) channel.addStandardDigipeaters();
    // A seed of 0 counts as given, because the optional is tested and not its value. Without
    // --drop the seed goes unused.
    if (dropPercent > 0) channel.setLoss(dropPercent, seed ? *seed : std::random_device{}());
    if (!replayFile.empty()) {
        std::string text, why, notice;
        // A failed load ends the program, whereas a notice is printed and the replay goes ahead.
        if (!Replay::load(replayFile, text, why, &notice)) return fail(why);
        if (!notice.empty()) std::fprintf(stderr, "tncsim: %s\n", notice.c_str());
        channel.addSource(std::make_unique<Replay>(text));
    }
    if (demo) channel.addSource(std::make_unique<DemoScenario>());
    if (dxcluster) channel.addSource(std::make_unique<DxClusterScenario>());

    std::ofstream log;
    if (!logFile.empty()) {
        // Binary mode keeps the written "\r\n" as it is on any platform, and append mode keeps the
        // frames of earlier runs.
        log.open(logFile, std::ios::binary | std::ios::app);
        if (!log) return fail("cannot write " + logFile);
        channel.onFrame = [&log](const LoggedFrame& lf) {
            auto t = platform::civilFromWall(lf.wall);
            log << timeText(t.hour, t.minute, t.second) << " " << monitorLine(lf.frame, false)
                << "\r\n";
            // Flushed per frame, so the file can be followed during a run and loses little if the
            // process is killed.
            log.flush();
        };
    }

    std::vector<Listener> listeners;
    // The bool marks a KISS listener. Text listeners come first, so their ports are printed before
    // the KISS ones whatever the order on the command line.
    std::vector<std::pair<std::string, bool>> specs;
    for (const auto& spec : listens) specs.push_back({spec, false});
    for (const auto& spec : kissListens) specs.push_back({spec, true});
    for (const auto& [spec, kiss] : specs) {
        Listener l;
        l.kiss = kiss;
        // Without a colon, find gives npos and substr returns the whole value; "8000:NOCALL" gives
        // "8000". A KISS value that differs from its port part therefore held a colon.
        std::string port = spec.substr(0, spec.find(':'));
        if (kiss && port != spec) return fail("\"" + spec + "\": a KISS port has no callsign");
        if (spec.find(':') != std::string::npos) {
            l.call = normalCall(spec.substr(spec.find(':') + 1));
            if (l.call.empty()) return fail("\"" + spec + "\": not a callsign after the port");
        }
        char* end = nullptr;
        long n = std::strtol(port.c_str(), &end, 10);
        // strtol stops at the largest long on overflow, so an overlong number also fails the range
        // test. 0 passes, as it asks for any free port.
        if (port.empty() || *end != '\0' || n < 0 || n > 65535)
            return fail("\"" + spec + "\": not a port number");
        std::string why;
        // Fills l.port with the port to announce, which is how a user who asked for 0 learns the
        // number.
        l.fd = net::listenLoopback(static_cast<int>(n), l.port, why);
        if (l.fd < 0) return fail(why);
        listeners.push_back(l);
        std::printf("%slistening on 127.0.0.1:%d\n", kiss ? "kiss " : "", l.port);
    }

    // Both ends stay open until the program stops. Holding the slave as well keeps the master from
    // seeing a hangup when another program closes the terminal.
    int ptyMaster = -1, ptySlave = -1;
    std::unique_ptr<Tnc> ptyTnc;
    std::string ptyOut;
    if (pty) {
        std::string path, why;
        if (!net::openPty(ptyMaster, ptySlave, path, why)) return fail(why);
        ptyTnc = std::make_unique<Tnc>(channel);
        ptyTnc->setAea(aea);
        std::printf("pty %s\n", path.c_str());
    }
    // Into a pipe stdout is fully buffered; without this a script waiting for the port or the
    // terminal's path would see nothing while the loop runs.
    std::fflush(stdout);
    net::catchStopSignals();

    std::vector<Client> clients;
    // Counts up and is never lowered, so a number in the output is not reused after a client
    // leaves.
    int kissClients = 0;
    // Out of descriptors, waiting clients stay in the listen queue: the listeners, which would
    // stay ready, are left alone until a client leaves or a second has passed.
    constexpr double kAcceptPause = 1;
    // On the steadyNow scale; 0 means no pause.
    double acceptPausedUntil = 0;
    // Limits the message to one per shortage; the next client accepted arms it again.
    bool toldOutOfDescriptors = false;
    while (!net::stopRequested()) {
        channel.poll();
        for (auto& c : clients) {
            c.toSend += c.tnc ? c.tnc->read() : c.kiss->takeToHost();
            // The oldest bytes go first, and the cut may fall inside a line or a KISS frame. With
            // 1,048,676 bytes waiting, the first 100 are lost.
            if (c.toSend.size() > kClientBacklog)
                c.toSend.erase(0, c.toSend.size() - kClientBacklog);
        }
        if (ptyTnc) {
            ptyOut += ptyTnc->read();
            // Nobody may have the terminal open; old output is dropped rather than hoarded.
            if (ptyOut.size() > kClientBacklog) ptyOut.erase(0, ptyOut.size() - kClientBacklog);
        }

        std::vector<net::Watch> watches;
        // Read once per round, so that the watch list and the waiting time below agree on it.
        bool acceptPaused = steadyNow() < acceptPausedUntil;
        // The order here, listeners, clients, then the pseudo-terminal, is the order in which w
        // walks the results below; change both together. A paused listener still gets an entry,
        // with -1 for its descriptor, to keep the later positions right.
        for (const auto& l : listeners) watches.push_back({acceptPaused ? -1 : l.fd});
        // Writability is asked for only while output waits; an idle socket is nearly always
        // writable and would end the wait at once.
        for (const auto& c : clients) watches.push_back({c.fd, !c.toSend.empty()});
        if (ptyMaster >= 0) watches.push_back({ptyMaster, !ptyOut.empty()});

        // Due times are on the channel's clock, so the gap is divided by the rate to get real
        // time: 10 seconds ahead at rate 20 is 500 ms, plus 1 so that rounding down does not wake
        // the loop just too early. An overdue event waits 1 ms.
        double due = channel.nextDue();
        double now = clock->wallTime();
        int ms = 1000;
        if (due < kNever)
            ms = static_cast<int>(std::clamp((due - now) / rate * 1000, 0.0, 1000.0)) + 1;
        // The pause runs in real time, so the rate plays no part. It can only shorten the wait:
        // 0.3 seconds left gives about 301 ms, unless the channel is due sooner.
        if (acceptPaused)
            ms = std::clamp(static_cast<int>((acceptPausedUntil - steadyNow()) * 1000) + 1, 0, ms);
        net::waitFor(watches, ms);

        size_t w = 0;
        for (auto& l : listeners) {
            bool ready = watches[w++].readable;
            // Takes clients until the queue is empty; the way out is the break on a negative
            // descriptor. Error 0 then means that nobody is waiting, anything else that the accept
            // failed.
            while (ready) {
                int error = 0;
                int fd = net::acceptClient(l.fd, &error);
                if (fd < 0 && error != 0) {
                    acceptPausedUntil = steadyNow() + kAcceptPause;
                    if (!toldOutOfDescriptors)
                        std::fprintf(stderr,
                                     "tncsim: cannot take a client (%s); it waits until a client "
                                     "leaves\n",
                                     std::strerror(error));
                    toldOutOfDescriptors = true;
                }
                if (fd < 0) break;
                toldOutOfDescriptors = false;
                Client c;
                c.fd = fd;
                if (l.kiss) {
                    auto port = std::make_unique<KissPort>();
                    int n = ++kissClients;
                    // Captures the number by value, as kissClients moves on with the next KISS
                    // client.
                    port->onParameter = [n](const std::string& p) {
                        std::printf("kiss client %d: %s\n", n, p.c_str());
                        std::fflush(stdout);
                    };
                    // The plain pointer has to be taken before the move, which leaves port empty.
                    c.kiss = port.get();
                    channel.addSource(std::move(port));
                    std::printf("kiss client %d connected\n", n);
                    std::fflush(stdout);
                } else {
                    c.tnc = std::make_unique<Tnc>(channel, l.call);
                    c.tnc->setAea(aea);
                }
                clients.push_back(std::move(c));
            }
        }
        std::vector<bool> gone(clients.size(), false);
        // The number of clients that had a watch this round: 6 watches less 2 listeners and the
        // pseudo-terminal leaves 3. Clients accepted just now sit at the end of the vector without
        // one and are first served next round.
        size_t known = watches.size() - listeners.size() - (ptyMaster >= 0 ? 1 : 0);
        for (size_t i = 0; i < known; ++i) {
            auto& wt = watches[w++];
            Client& c = clients[i];
            // A broken connection is read as well, so that its last bytes reach the TNC or KISS
            // port before the client is marked gone.
            if (wt.readable || wt.broken) {
                std::string in;
                auto r = net::readSome(c.fd, in);
                if (!in.empty() && c.tnc) c.tnc->write(in);
                if (!in.empty() && c.kiss) c.kiss->fromHost(in);
                if (r == net::ReadResult::Closed) gone[i] = true;
            }
            if (!gone[i] && !c.toSend.empty() && !net::writeSome(c.fd, c.toSend)) gone[i] = true;
        }
        // Runs backwards because erasing shifts the later clients down. With 1 and 3 gone, 3 is
        // erased first and index 1 still matches its flag.
        for (size_t i = clients.size(); i-- > 0;) {
            if (i < gone.size() && gone[i]) {
                acceptPausedUntil = 0;  // its descriptor is free for one who waits
                net::closeFd(clients[i].fd);
                // Comes before the erase, while the client still holds the pointer that identifies
                // its port.
                if (clients[i].kiss) channel.removeSource(clients[i].kiss);
                clients.erase(clients.begin() + static_cast<long>(i));
            }
        }
        if (ptyMaster >= 0) {
            // After the client loop has passed the watched clients, w stands on the last entry,
            // the pseudo-terminal's.
            auto& wt = watches[w++];
            if (wt.readable) {
                std::string in;
                // The result is ignored: this TNC is not tied to a connection and lasts for the
                // whole run.
                net::readSome(ptyMaster, in);
                if (!in.empty()) ptyTnc->write(in);
            }
            if (!ptyOut.empty()) net::writeSome(ptyMaster, ptyOut);
        }
    }
    // Reached after a stop request; output still queued for clients is dropped.
    for (auto& c : clients) net::closeFd(c.fd);
    for (auto& l : listeners) net::closeFd(l.fd);
    net::closeFd(ptyMaster);
    net::closeFd(ptySlave);
    return 0;
}
