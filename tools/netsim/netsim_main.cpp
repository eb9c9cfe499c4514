// netsim: a local test server of the internet packet-report network. It speaks the log-in
// and line protocol the stations use, checks pass codes, applies r/ filters, sends
// keep-alives, passes each verified client's packets to the clients with qAC and its own
// call added, feeds packets from a capture, and logs what it receives.
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netsim/capture.h"
#include "netsim/hub.h"
#include "platform/clock.h"
#include "platform/net.h"
#include "platform/server_lines.h"
#include "platform/version.h"

using namespace zolt;
namespace net = zolt::platform::net;

namespace {

const char* kUsage =
    "Usage: netsim [--listen PORT] [--call CALL] [--replay FILE]\n"
    "              [--flood FILE --rate N [--count N]] [--keepalive S] [--log FILE]\n"
    "              [--clock-start \"YYYY-MM-DD HH:MM:SS\"] [--clock-rate N] [--dupes S]\n"
    "       netsim --pass-code CALL\n"
    "  --listen     serve clients on 127.0.0.1:PORT (0: any free port; default 14580)\n"
    "  --call       the server's own call, in log-in answers and q-constructs (NETSIM)\n"
    "  --replay     play a monitor capture to the clients with its recorded spacing (one\n"
    "               line a second where it has no times), from a second after the first\n"
    "               log-in\n"
    "  --flood      send the packets of a capture, from the first log-in, round and round\n"
    "  --rate       lines a second of --flood\n"
    "  --count      lines --flood sends in all (default: one round of the capture)\n"
    "  --keepalive  seconds between keep-alive comments (20)\n"
    "  --log        write what the clients send, pass codes masked, with the time\n"
    "  --clock-start  start the clock of the log at this date and time\n"
    "  --clock-rate   run that clock N times faster, and the replay with it\n"
    "  --dupes      drop a client's packet equal to one taken in the last S seconds\n"
    "               (source, destination and information), as the servers do (0: off)\n"
    "  --pass-code  print the pass code of a callsign and stop\n"
    "  --help       show this help\n"
    "  --version    show the version\n"
    "\n"
    "See netsim(1) for the protocol and examples.\n";

// 4 MiB of unsent text for each client; beyond that hub.send cuts from the front.
constexpr size_t kClientBacklog = 4 << 20;

// Returns the exit code, so main can end with "return fail(...)".
int fail(const std::string& why) {
    std::fprintf(stderr, "netsim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Paces replay, flood and keep-alives. It does not jump when the system time is set; its starting
// point is arbitrary, so only differences mean anything.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The whole text must be one finite number: "20s", "inf" and an empty value fail. out is written
// even then, so callers must stop on false.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// The socket side of a client. The hub keeps its own record under the same id, and the two are
// created and removed together in main's loop.
struct Client {
    int fd = -1;
    std::string toSend;
    platform::ServerLineReader reader;
};

}  // namespace

// Reads the options, loads the captures and opens the port, then loops on a single thread: feed
// what is due, wait for the sockets, accept, read and write. Since one thread does it all, the hub
// and the client map need no locks.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string call = "NETSIM", replayFile, floodFile, logFile, clockStart;
    int listenPort = 14580;
    // A floodRate of 0 and a floodCount of -1 mean not given; both are looked at once all options
    // are read.
    double rate = 1, keepalive = 20, floodRate = 0, floodCount = -1, dupes = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns false when the option is the last word. The branch then fails its condition and
        // the chain falls through to the final else, which reports the option as incomplete.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        double n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(platform::versionText("netsim").c_str(), stdout);
            return 0;
        } else if (a == "--pass-code" && value(v)) {
            std::printf("%d\n", platform::passCode(v));
            return 0;
        } else if (a == "--listen" && value(v)) {
            // Port 0 is allowed and lets the system choose; fractions are refused before the
            // conversion to int.
            if (!number(v, n) || n < 0 || n > 65535 || n != std::floor(n))
                return fail("--listen needs a port number");
            listenPort = static_cast<int>(n);
        } else if (a == "--call" && value(v)) {
            // Server names are like callsigns, without the rules on digits.
            bool ok = !v.empty() && v.size() <= 9;
            // The loop changes v itself, so the name is stored in capitals.
            for (char& c : v) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
            }
            if (!ok) return fail("--call needs a name of letters, digits and \"-\" (at most 9)");
            call = v;
        } else if (a == "--replay" && value(replayFile)) {
        } else if (a == "--flood" && value(floodFile)) {
        } else if (a == "--rate" && value(v)) {
            // Written as !(x > 0), the test also covers a value of zero, and the upper bound keeps
            // the amount due in one turn within reason.
            if (!number(v, floodRate) || !(floodRate > 0) || floodRate > 1e6)
                return fail("--rate needs lines a second above 0");
        } else if (a == "--count" && value(v)) {
            if (!number(v, floodCount) || floodCount < 0) return fail("--count needs a number");
        } else if (a == "--keepalive" && value(v)) {
            if (!number(v, keepalive) || !(keepalive > 0)) return fail("--keepalive needs seconds");
        } else if (a == "--dupes" && value(v)) {
            if (!number(v, dupes) || dupes < 0) return fail("--dupes needs seconds (0: off)");
        } else if (a == "--log" && value(logFile)) {
        } else if (a == "--clock-start" && value(clockStart)) {
        } else if (a == "--clock-rate" && value(v)) {
            if (!number(v, rate) || !(rate > 0) || rate > 10000)
                return fail("--clock-rate needs a number above 0");
        } else {
            return fail("unknown or incomplete option \"" + a + "\"");
        }
    }
    // Checked after the loop, so --rate may come before or after --flood.
    if (!floodFile.empty() && floodRate <= 0) return fail("--flood needs --rate");

    std::string clockWhy;
    std::unique_ptr<platform::SystemClock> clock =
        platform::makeProgramClock(clockStart, rate, clockWhy);
    if (!clock) return fail(clockWhy);

    std::ofstream log;
    if (!logFile.empty()) {
        // Opened for appending, so a restart adds to an existing log.
        log.open(logFile, std::ios::binary | std::ios::app);
        if (!log) return fail("cannot write " + logFile);
    }
    netsim::Hub hub(call);
    std::map<int, Client> clients;
    // Only queues the text; the loop below writes it when the socket takes it. The hub can
    // therefore send to a client at any time, even while another one is being read.
    hub.send = [&clients](int id, const std::string& text) {
        auto it = clients.find(id);
        if (it == clients.end()) return;
        it->second.toSend += text;
        // A client that does not read loses the oldest, as a server's queue does.
        if (it->second.toSend.size() > kClientBacklog)
            it->second.toSend.erase(0, it->second.toSend.size() - kClientBacklog);
    };
    // Duplicates are timed on the program clock, not on steadyNow, so --clock-rate also changes
    // how long the window lasts in real time.
    hub.now = [&clock] { return clock->wallTime(); };
    hub.dupeWindow = dupes;
    hub.log = [&log, &clock](const std::string& text) {
        if (!log.is_open()) return;
        auto t = clock->civil();
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", t.hour, t.minute, t.second);
        log << stamp << text << "\n";
        // Flushed line by line, so the log can be followed while the server runs.
        log.flush();
    };

    std::vector<netsim::CaptureLine> replay, flood;
    // Both captures are loaded before the port is opened, so an unreadable or empty file ends the
    // program before a client can connect. Each packet is marked once here as coming from the gate
    // call + "-GW".
    for (auto [file, into] : {std::pair{&replayFile, &replay}, std::pair{&floodFile, &flood}}) {
        if (file->empty()) continue;
        std::string why;
        if (!netsim::loadCapture(*file, *into, why)) return fail(why);
        if (into->empty()) return fail(*file + " holds no packets");
        for (auto& line : *into) line.text = netsim::gated(line.text, call + "-GW");
    }
    // Without --count the flood is one round of the capture.
    if (!flood.empty() && floodCount < 0) floodCount = static_cast<double>(flood.size());

    std::string why;
    int bound = 0;
    int listener = net::listenLoopback(listenPort, bound, why);
    if (listener < 0) return fail(why);
    // With port 0 this line is the only place that tells the port chosen, so it is flushed at once
    // for a script waiting on it.
    std::printf("listening on 127.0.0.1:%d\n", bound);
    std::fflush(stdout);
    net::catchStopSignals();

    int nextId = 1;
    bool started = false;
    double floodStart = 0, lastKeepalive = steadyNow();
    uint64_t floodSent = 0;
    size_t replayed = 0;
    while (!net::stopRequested()) {
        // Taken once a turn, so replay, flood and keep-alive work from the same moment.
        double now = steadyNow();
        // The replay starts a second after the first log-in, on the clock's rate.
        double replayDue = std::numeric_limits<double>::infinity();
        if (started && replayed < replay.size()) {
            // Real seconds become capture seconds. With a start at 100, now 103 and rate 10, (103
            // - 100 - 1) * 10 = 20, so all lines up to offset 20 go out. A next line at offset 50
            // is then due in 100 + 1 + 50/10 - 103 = 3 seconds.
            double played = (now - floodStart - 1) * rate;
            while (replayed < replay.size() && replay[replayed].offset <= played)
                hub.feed(replay[replayed++].text);
            if (replayed < replay.size())
                replayDue = floodStart + 1 + replay[replayed].offset / rate - now;
        }
        if (started && !flood.empty() && floodSent < floodCount) {
            // The total due since the start, not an amount per turn, so a slow turn is made up in
            // the next. At 500 lines a second, 2 seconds give 1000, capped at the count; the
            // modulo starts the capture over at its end.
            auto due = static_cast<uint64_t>(std::min(floodCount, (now - floodStart) * floodRate));
            for (; floodSent < due; ++floodSent) hub.feed(flood[floodSent % flood.size()].text);
            // Reached once only, as the outer condition is false from the next turn on.
            if (floodSent >= floodCount) {
                std::printf("flood done %llu lines\n", static_cast<unsigned long long>(floodSent));
                std::fflush(stdout);
            }
        }
        if (now - lastKeepalive >= keepalive) {
            // Set to now instead of adding the interval, so keep-alives missed during a long turn
            // are not sent in a burst.
            lastKeepalive = now;
            auto t = clock->civil();
            char when[16];
            std::snprintf(when, sizeof when, "%02d:%02d:%02d", t.hour, t.minute, t.second);
            hub.keepAlive(when);
        }

        std::vector<net::Watch> watches;
        watches.push_back({listener});
        // Writing is watched only while text is queued; an idle socket is nearly always writable
        // and would end every wait at once.
        for (auto& [id, c] : clients) watches.push_back({c.fd, !c.toSend.empty()});
        // The wait is cut to whichever comes first: the next keep-alive, one second or the next
        // replay line. A running flood shortens it to 10 milliseconds.
        double wait = std::min(keepalive - (now - lastKeepalive), 1.0);
        wait = std::min(wait, replayDue);
        if (started && !flood.empty() && floodSent < floodCount) wait = std::min(wait, 0.01);
        // The extra millisecond makes up for the fraction cut off: a line due in 0.4 ms would
        // otherwise give a wait of 0 and keep the loop spinning. A wait already overdue counts as
        // 0.
        net::waitFor(watches, static_cast<int>(std::max(wait, 0.0) * 1000) + 1);

        // Takes all waiting connections, until acceptClient has none left. The ids only grow, so
        // one is never used again for a later client.
        for (int fd; (fd = net::acceptClient(listener)) >= 0;) {
            int id = nextId++;
            clients[id].fd = fd;
            clients[id].toSend = hub.connected(id);
        }
        // Gathered first and removed afterwards, because erasing inside the loop would invalidate
        // its iterator.
        std::vector<int> goneIds;
        for (auto& [id, c] : clients) {
            std::string in;
            auto r = net::readSome(c.fd, in);
            // Input is handled before the result is looked at, so lines that arrive together with
            // the end of the connection still count.
            if (!in.empty()) {
                std::vector<std::string> lines;
                c.reader.feed(in, lines);
                for (const auto& line : lines) {
                    hub.line(id, line);
                    // The first line beginning with "user " from any client starts replay and
                    // flood, whatever the hub made of it. Later log-ins do not restart them and
                    // join in the middle.
                    if (!started && line.compare(0, 5, "user ") == 0) {
                        started = true;
                        floodStart = steadyNow();
                    }
                }
            }
            // What the hub queued for a client earlier in this loop stays in its buffer until the
            // next turn, when the watch asks for writing.
            if (r == net::ReadResult::Closed || !net::writeSome(c.fd, c.toSend))
                goneIds.push_back(id);
        }
        for (int id : goneIds) {
            // The descriptor is read from the entry, so it is closed before the entry goes.
            net::closeFd(clients[id].fd);
            clients.erase(id);
            hub.gone(id);
        }
    }
    // Text still queued for clients is discarded at the stop.
    for (auto& [id, c] : clients) net::closeFd(c.fd);
    net::closeFd(listener);
    std::printf("stopped: %llu packets from clients, %llu fed\n",
                static_cast<unsigned long long>(hub.fromClients()),
                static_cast<unsigned long long>(hub.fed()));
    return 0;
}
