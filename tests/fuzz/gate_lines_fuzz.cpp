// Lines from both sides of a gate (ZZ9GT): each input line starts with "a" (heard on the air)
// or "n" (from the server), then a digit of seconds that pass before it; the rest is the
// packet line. Whatever comes, what crosses has the gate's forms, nothing loops back, and
// the air never gets more than the rate limits allow.
#include <deque>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "tnc/gate_rules.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(gate_lines) {
    Gate g(GateSettings{.call = "ZZ9GT", .listenFirst = 4});
    double now = 1.8e9;
    std::deque<double> airSends;
    for (size_t from = 0, end; from < bytes.size(); from = end + 1) {
        end = bytes.find('\n', from);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(from, end - from);
        if (line.size() < 2) continue;
        if (line[1] >= '0' && line[1] <= '9') now += (line[1] - '0') * 3.0;
        std::string_view packet = line.substr(2);
        if (line[0] == 'n') {
            g.fromNet(packet, now);
        } else {
            std::string out;
            GateRule r = g.fromAir(packet, now, out);
            require((r == GateRule::Gated) == !out.empty(), "a gated packet has a server line");
            if (!out.empty()) {
                require(out.find(",qAR,ZZ9GT:") != std::string::npos, "the server line names the gate");
                require(out.rfind("ZZ9GT>", 0) != 0 && out[out.find(':') + 1] != '}',
                        "own and third-party packets stay off the internet");
                for (unsigned char c : out) require(c >= 32 && c != 127, "no control byte to the server");
            }
        }
        std::string air = g.takeForAir(now);
        if (!air.empty()) {
            require(air[0] == '}' && air.find(",TCPIP,ZZ9GT*:") != std::string::npos,
                    "the air gets the third-party form");
            require(airSends.empty() || now - airSends.back() >= 10, "10 s between packets to the air");
            airSends.push_back(now);
            while (now - airSends.front() >= 3600) airSends.pop_front();
            require(airSends.size() <= 30, "30 packets to the air an hour");
        }
        require(g.waiting() <= Gate::kQueueLimit, "the waiting packets stay bounded");
    }
}
