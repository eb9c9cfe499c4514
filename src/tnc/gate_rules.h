#pragma once
// The station as a gate between the air and an internet server: which packets cross, in
// which form, and how fast. Pure work on text lines and the program's wall time (seconds);
// the links themselves are elsewhere.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

// "SRC>DEST,DIGI,...:INFO" split; the digipeaters keep their "*" marks.
struct GatePacket {
    std::string source, dest;
    std::vector<std::string> path;
    std::string info;
};
// False when the line has no plausible source, ">" or ":".
bool splitGatePacket(std::string_view line, GatePacket& p);

// Why a packet crossed or did not. The order is the order of the counters on screen.
enum class GateRule {
    Gated,
    Malformed,    // not a packet line
    BadBytes,     // a byte a server line cannot carry
    ServerPath,   // TCPIP or TCPXX in the path: it came from the internet
    NoGate,       // NOGATE or RFONLY in the path
    ThirdParty,   // information starting "}"
    Own,          // the gate's own packet, or one the server echoes back
    Duplicate,    // the same source, destination and information within 30 s
    NotMessage,   // from the internet: only messages, acks and rejects go to the air
    NotReachable, // the addressee was not heard on the air lately, close enough
    OnInternet,   // the addressee has been heard on the internet since
    OnAirAlready, // another gate put it on the air first, or its addressee acked it
    Expired,      // waited for the rate limits longer than the limit (5 minutes)
    Count
};
constexpr size_t kGateRules = static_cast<size_t>(GateRule::Count);
const char* gateRuleName(GateRule r);

struct GateSettings {
    std::string call;              // the gate's own callsign
    double airGap = 10;            // seconds between packets to the air
    int airPerHour = 30;           // packets to the air in any hour
    double maxWait = 300;          // a packet waiting longer is dropped
    double duplicateWindow = 30;   // seconds
    double heardWindow = 1800;     // an air station counts as reachable this long
    int maxHops = 2;               // digipeaters between the addressee and the gate
    double positionEvery = 1800;   // a sender's position follows a message at most this often
    // Seconds a packet from the internet waits, listening, before it may go to the air, so
    // that of two gates that heard the addressee only the first sends it (listenSlot).
    double listenFirst = 0;
};

// The listening time of a gate: 2, 4, 6, 8 or 10 s by its callsign, so that gates near each
// other seldom share one.
double listenSlot(std::string_view call);

class Gate {
  public:
    enum class Way { ToNet, ToAir };
    static constexpr size_t kQueueLimit = 64;
    static constexpr size_t kHeardLimit = 4000;

    explicit Gate(GateSettings s);
    const GateSettings& settings() const { return s_; }

    // A line the TNC heard. When it is gated, `serverLine` is "SRC>DEST,PATH,qAR,CALL:INFO"
    // (without a line end).
    GateRule fromAir(std::string_view line, double now, std::string& serverLine);
    // A packet line from the server. Gated ones wait for the air (takeForAir).
    GateRule fromNet(std::string_view line, double now);
    // The next converse text for the air, "}SRC>DEST,TCPIP,CALL*:INFO", when the rate limits
    // allow one now; empty otherwise. Waiting packets past their time are dropped here.
    std::string takeForAir(double now);
    size_t waiting() const { return queue_.size(); }

    // Counts of the last hour, by way and rule (Gated: the packets that crossed).
    uint64_t lastHour(Way w, GateRule r, double now) const;
    uint64_t total(Way w, GateRule r) const { return totals_[idx(w)][static_cast<size_t>(r)]; }
    // The air stations a message could reach now, sorted.
    std::vector<std::string> reachable(double now) const;
    // "GATE air>net 12 net>air 3 wait 1 drop 40": the status row's text.
    std::string summary(double now) const;

  private:
    struct Heard {
        double air = -1e18;  // last heard on the air (near enough)
        int hops = 0;
        double net = -1e18;  // last heard on the internet
    };
    struct Waiting {
        std::string text;
        double since;
        std::string key;        // SRC>DEST:INFO of the packet inside
        bool follows = false;   // the sender's position behind its message
    };
    static size_t idx(Way w) { return w == Way::ToNet ? 0 : 1; }
    void count(Way w, GateRule r, double now);
    GateRule netRule(const GatePacket& p, double now, std::string& addressee);
    bool duplicate(std::deque<std::pair<double, std::string>>& seen, const std::string& key,
                   double now);
    void prune(double now);
    void queueForAir(const GatePacket& p, double now, bool follows = false);
    // A packet heard on the air that shows a waiting one is on the air already.
    void heardOnAir(const GatePacket& p, double now);
    bool reachableNow(const Heard& h, double now) const;

    GateSettings s_;
    std::string callUpper_;
    std::map<std::string, Heard> heard_;
    double prunedAt_ = -1e18;
    struct Position {
        double at;
        std::string line;
    };
    std::map<std::string, Position> lastPosition_;  // a net sender's latest position report
    std::map<std::string, double> positionSent_;
    std::deque<std::pair<double, std::string>> toNetSeen_, toAirSeen_;
    std::deque<Waiting> queue_;
    std::deque<double> airSends_;  // times of the last hour's packets to the air
    std::array<std::array<uint64_t, kGateRules>, 2> totals_{};
    // One slot per minute of the last hour, for the hour's counts.
    struct Minute {
        int64_t minute = -1;
        std::array<std::array<uint32_t, kGateRules>, 2> n{};
    };
    std::array<Minute, 60> minutes_{};
};

}  // namespace zolt
