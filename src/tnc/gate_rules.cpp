/*
 * Decides which packets cross between the air and the internet, and when a waiting one may be
 * transmitted. fromAir and fromNet give each line one rule: a gated air line comes back as the
 * line for the server, while a gated message from the server joins a queue that takeForAir empties
 * one packet at a time. Both directions share the table of heard stations and the lists of seen
 * packets, so what the air brings decides who is reachable, which server lines are echoes and
 * which waiting packets are no longer needed. The caller passes in the time, and all calls must
 * use the same clock.
 */
#include "tnc/gate_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/server_lines.h"

namespace zolt {
namespace {

std::string upper(std::string_view t) {
    std::string u(t);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Removes the '*' of a digipeater that has relayed the packet, so "wide1*" and "WIDE1" compare
// equal.
std::string bare(const std::string& digi) {
    std::string d = digi;
    if (!d.empty() && d.back() == '*') d.pop_back();
    return upper(d);
}

// Whole path items are compared after conversion to upper case, so the words must be given in
// upper case.
bool pathHolds(const GatePacket& p, std::initializer_list<const char*> words) {
    for (const auto& d : p.path)
        for (const char* w : words)
            if (bare(d) == w) return true;
    return false;
}

// A server line ends at the first control byte, so none may travel inside one.
bool carriable(std::string_view line) {
    // Two bytes are kept free for the line end.
    if (line.size() + 2 > platform::ServerLineReader::kMaxLine) return false;
    for (unsigned char c : line)
        if (c < 32 || c == 127) return false;
    return true;
}

// Nine characters fit six for the call, a dash and two digits.
bool plausibleCall(std::string_view c) {
    if (c.empty() || c.size() > 9) return false;
    for (unsigned char ch : c)
        if (!std::isalnum(ch) && ch != '-') return false;
    return true;
}

// Digipeaters the packet went through: up to the last one marked as having relayed it.
int hopsOf(const GatePacket& p) {
    // "A,B*,C" gives 2 even though A has no mark of its own; a path without marks gives 0, heard
    // directly.
    int hops = 0;
    for (size_t i = 0; i < p.path.size(); ++i)
        if (!p.path[i].empty() && p.path[i].back() == '*') hops = static_cast<int>(i) + 1;
    return hops;
}

// A gate put it on the internet from the air ("qAR,GATE" and its kin).
bool fromAirGate(const GatePacket& p) { return pathHolds(p, {"QAR", "QAO"}); }

// Looks for a three-letter "qA" item followed directly by the call, which must be in upper case.
// Testing i + 1 against the size also copes with an empty path.
bool gatedBy(const GatePacket& p, const std::string& call) {
    for (size_t i = 0; i + 1 < p.path.size(); ++i) {
        std::string q = bare(p.path[i]);
        if (q.size() == 3 && q[0] == 'Q' && q[1] == 'A' && bare(p.path[i + 1]) == call)
            return true;
    }
    return false;
}

std::string packetKey(const GatePacket& p) { return upper(p.source) + ">" + upper(p.dest) + ":" + p.info; }

// A message, ack or reject, ":ADDRESSEE:TEXT" or this station's own "ADDRESSEE:TEXT":
// the addressee upper case without its padding, and the text.
bool messageParts(const std::string& info, std::string& addressee, std::string& text) {
    // The addressee is always nine characters wide, so the second colon has a fixed place. The
    // size tests allow an empty text and keep both substr calls within the string.
    size_t at;
    if (info.size() >= 11 && info[0] == ':' && info[10] == ':') at = 1;
    else if (info.size() >= 10 && info[0] != ':' && info[9] == ':') at = 0;
    else return false;
    addressee = upper(info.substr(at, 9));
    while (!addressee.empty() && addressee.back() == ' ') addressee.pop_back();
    text = info.substr(at + 10);
    return true;
}

bool isPosition(const std::string& info) {
    return !info.empty() && std::string_view("!=/@").find(info[0]) != std::string_view::npos;
}

}  // namespace

// The first '>' and the first ':' divide the line, so later colons stay in the text. `p` may be
// partly filled when false is returned, and only the source call is checked for its form.
bool splitGatePacket(std::string_view line, GatePacket& p) {
    size_t gt = line.find('>');
    size_t colon = line.find(':');
    if (gt == std::string_view::npos || colon == std::string_view::npos || colon < gt) return false;
    p = GatePacket{};
    p.source = std::string(line.substr(0, gt));
    if (!plausibleCall(p.source)) return false;
    std::string_view header = line.substr(gt + 1, colon - gt - 1);
    size_t start = 0;
    bool first = true;
    // With <=, an empty header or a trailing comma still yields an empty part, which is refused.
    while (start <= header.size()) {
        size_t comma = header.find(',', start);
        if (comma == std::string_view::npos) comma = header.size();
        std::string part(header.substr(start, comma - start));
        if (part.empty()) return false;
        if (first) p.dest = part; else p.path.push_back(part);
        first = false;
        start = comma + 1;
    }
    p.info = std::string(line.substr(colon + 1));
    return true;
}

const char* gateRuleName(GateRule r) {
    switch (r) {
        case GateRule::Gated: return "gated";
        case GateRule::Malformed: return "malformed";
        case GateRule::BadBytes: return "bad bytes";
        case GateRule::ServerPath: return "TCPIP/TCPXX";
        case GateRule::NoGate: return "NOGATE/RFONLY";
        case GateRule::ThirdParty: return "third-party";
        case GateRule::Own: return "own/echo";
        case GateRule::Duplicate: return "duplicate";
        case GateRule::NotMessage: return "not a message";
        case GateRule::NotReachable: return "not heard";
        case GateRule::OnInternet: return "on internet";
        case GateRule::OnAirAlready: return "on air already";
        case GateRule::Expired: return "waited too long";
        case GateRule::Count: break;
    }
    return "?";
}

// Hashes the call to a fixed wait of 2, 4, 6, 8 or 10 s, whatever its case. Gates with different
// calls tend to get different waits, so one can hear another's transmission and drop its own copy.
double listenSlot(std::string_view call) {
    uint32_t h = 2166136261u;
    for (char c : upper(call)) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return 2.0 + 2.0 * (h % 5);
}

// callUpper_ is made from s_, not from the moved argument, so s_ must stay declared before it in
// the class.
Gate::Gate(GateSettings s) : s_(std::move(s)), callUpper_(upper(s_.call)) {}

// Adds to the running totals and to a ring of 60 one-minute slots. Minute 125 uses slot 5, and
// minute 185 finds the old number there and clears it first.
void Gate::count(Way w, GateRule r, double now) {
    size_t rule = static_cast<size_t>(r);
    ++totals_[idx(w)][rule];
    auto minute = static_cast<int64_t>(std::floor(now / 60));
    Minute& m = minutes_[static_cast<size_t>(((minute % 60) + 60) % 60)];
    if (m.minute != minute) m = Minute{minute, {}};
    ++m.n[idx(w)][rule];
}

uint64_t Gate::lastHour(Way w, GateRule r, double now) const {
    auto minute = static_cast<int64_t>(std::floor(now / 60));
    uint64_t n = 0;
    // The minute number is tested because a slot not reused since may hold counts older than an
    // hour.
    for (const Minute& m : minutes_)
        if (m.minute > minute - 60 && m.minute <= minute) n += m.n[idx(w)][static_cast<size_t>(r)];
    return n;
}

// Only looks and drops old entries; the caller adds the key once the packet is accepted. The
// absolute difference also clears entries left in the future when the clock is set back.
bool Gate::duplicate(std::deque<std::pair<double, std::string>>& seen, const std::string& key,
                     double now) {
    while (!seen.empty() && std::fabs(now - seen.front().first) > s_.duplicateWindow)
        seen.pop_front();
    for (const auto& [at, k] : seen)
        if (k == key) return true;
    return false;
}

void Gate::prune(double now) {
    // The tables are swept about once a minute, or at once when the heard table is full.
    if (std::fabs(now - prunedAt_) < 60 && heard_.size() < kHeardLimit) return;
    prunedAt_ = now;
    double old = now - s_.heardWindow;
    for (auto it = heard_.begin(); it != heard_.end();)
        it = (it->second.air < old && it->second.net < old) ? heard_.erase(it) : std::next(it);
    // Frees room for one more station, dropping the one whose latest sign, from air or internet,
    // is oldest.
    while (heard_.size() >= kHeardLimit) {
        auto oldest = std::min_element(heard_.begin(), heard_.end(), [](const auto& a, const auto& b) {
            return std::max(a.second.air, a.second.net) < std::max(b.second.air, b.second.net);
        });
        heard_.erase(oldest);
    }
    for (auto it = lastPosition_.begin(); it != lastPosition_.end();)
        it = (it->second.at < now - 3600 || lastPosition_.size() > kHeardLimit) ? lastPosition_.erase(it)
                                                                               : std::next(it);
    // Entries past the interval no longer hold a position back, so removing them changes no
    // decision.
    for (auto it = positionSent_.begin(); it != positionSent_.end();)
        it = it->second < now - s_.positionEvery ? positionSent_.erase(it) : std::next(it);
}

// The first test that matches decides, and each line is counted once, under its final rule.
GateRule Gate::fromAir(std::string_view line, double now, std::string& serverLine) {
    serverLine.clear();
    GatePacket p;
    GateRule r = GateRule::Gated;
    prune(now);
    if (!splitGatePacket(line, p)) r = GateRule::Malformed;
    else if (!carriable(line)) r = GateRule::BadBytes;
    else if (upper(p.source) == callUpper_) r = GateRule::Own;
    else if (pathHolds(p, {"TCPIP", "TCPXX"})) r = GateRule::ServerPath;
    else {
        // Noted before the NOGATE and duplicate tests: such packets don't go to the server, but
        // they still prove that the station can be heard.
        Heard& h = heard_[upper(p.source)];
        h.air = now;
        h.hops = hopsOf(p);
        // Must run before third-party packets are refused, since those are what shows that another
        // gate has sent a waiting message.
        heardOnAir(p, now);
        if (pathHolds(p, {"NOGATE", "RFONLY"})) r = GateRule::NoGate;
        else if (!p.info.empty() && p.info[0] == '}') r = GateRule::ThirdParty;
        else if (duplicate(toNetSeen_, packetKey(p), now)) r = GateRule::Duplicate;
    }
    if (r == GateRule::Gated) {
        // The path is kept as heard and this gate is added: "AB>CD,W*:hi" becomes
        // "AB>CD,W*,qAR,GATE:hi" for the call GATE.
        serverLine = p.source + ">" + p.dest;
        for (const auto& d : p.path) serverLine += "," + d;
        serverLine += ",qAR," + s_.call + ":" + p.info;
        // Checked again because the added path can make a line too long that fitted before.
        if (!carriable(serverLine)) {
            serverLine.clear();
            r = GateRule::BadBytes;
        } else {
            // Only lines that pass are noted, so a refused packet doesn't make a later good copy a
            // duplicate.
            toNetSeen_.emplace_back(now, packetKey(p));
        }
    }
    count(Way::ToNet, r, now);
    return r;
}

// The order matters: echoes are turned away before they can mark a station as being on the
// internet, and duplicates are sought only among messages that would otherwise go out.
GateRule Gate::netRule(const GatePacket& p, double now, std::string& addressee) {
    std::string src = upper(p.source);
    if (src == callUpper_ || gatedBy(p, callUpper_)) return GateRule::Own;
    // The server hands back what this gate sent it, whatever its path now says.
    for (const auto& [at, k] : toNetSeen_)
        if (k == packetKey(p) && std::fabs(now - at) <= s_.duplicateWindow) return GateRule::Own;
    // A packet that another gate took from the air doesn't show its sender to be on the internet,
    // so it doesn't touch this time.
    if (!fromAirGate(p)) heard_[src].net = now;
    if (!p.info.empty() && p.info[0] == '}') return GateRule::ThirdParty;
    if (pathHolds(p, {"TCPXX", "NOGATE", "RFONLY"})) return GateRule::NoGate;
    std::string text;
    if (!messageParts(p.info, addressee, text)) return GateRule::NotMessage;
    if (addressee == callUpper_) return GateRule::Own;
    auto it = heard_.find(addressee);
    if (it == heard_.end() || !reachableNow(it->second, now)) {
        // Separates a station heard lately and near enough, but usually seen on the internet
        // since, from one not heard well enough.
        if (it != heard_.end() && it->second.air > now - s_.heardWindow && it->second.hops <= s_.maxHops)
            return GateRule::OnInternet;
        return GateRule::NotReachable;
    }
    // heardOnAir fills the same list, so a message another gate has already transmitted is refused
    // here too.
    if (duplicate(toAirSeen_, packetKey(p), now)) return GateRule::Duplicate;
    return GateRule::Gated;
}

// The air must be the newest sign of the station: heard at 100 and seen on the internet at 160, it
// is unreachable until heard again. The extra second tolerates a small step back of the clock.
bool Gate::reachableNow(const Heard& h, double now) const {
    return h.air > now - s_.heardWindow && h.air <= now + 1 && h.hops <= s_.maxHops && h.net < h.air;
}

GateRule Gate::fromNet(std::string_view line, double now) {
    GatePacket p;
    GateRule r;
    std::string addressee;
    prune(now);
    if (!splitGatePacket(line, p)) r = GateRule::Malformed;
    else if (!carriable(line)) r = GateRule::BadBytes;
    else r = netRule(p, now, addressee);
    // Gated means queued here, not sent. It is counted only when the packet leaves the queue, so
    // that it isn't counted twice.
    if (r == GateRule::Gated) {
        toAirSeen_.emplace_back(now, packetKey(p));
        queueForAir(p, now);
        std::string text = p.info.substr(p.info[0] == ':' ? 11 : 10, 3);
        // An ack or reject goes alone, without the sender's position.
        if (text == "ack" || text == "rej") return r;
        // The addressee learns where the sender is, once in a while.
        std::string src = upper(p.source);
        // The position is queued directly behind its message, an order heardOnAir relies on. The
        // interval runs per sender, whoever the addressee is.
        auto pos = lastPosition_.find(src);
        auto sent = positionSent_.find(src);
        if (pos != lastPosition_.end() && !pos->second.line.empty() &&
            (sent == positionSent_.end() || std::fabs(now - sent->second) >= s_.positionEvery)) {
            GatePacket q;
            if (splitGatePacket(pos->second.line, q)) queueForAir(q, now, true);
            positionSent_[src] = now;
        }
    } else {
        count(Way::ToAir, r, now);
    }
    // A position is normally refused as no message, yet it is kept here to follow a later message
    // from the same sender.
    if (p.info.size() && isPosition(p.info) && r != GateRule::Own && r != GateRule::Malformed &&
        r != GateRule::BadBytes)
        lastPosition_[upper(p.source)] = Position{now, std::string(line)};
    return r;
}

void Gate::queueForAir(const GatePacket& p, double now, bool follows) {
    // A full queue gives up its oldest packet, counted as expired, rather than the new one.
    if (queue_.size() >= kQueueLimit) {
        queue_.pop_front();
        count(Way::ToAir, GateRule::Expired, now);
    }
    // The original path is replaced: "AB>CD,X:hi" waits as "}AB>CD,TCPIP,GATE*:hi". The key leaves
    // the path out, so copies sent by other gates still match.
    queue_.push_back({"}" + p.source + ">" + p.dest + ",TCPIP," + s_.call + "*:" + p.info, now,
                      packetKey(p), follows});
}

// Another gate's third-party packet with a waiting one inside, or the addressee's ack of a
// waiting message: that one is on the air already, and its sender's position goes with it.
void Gate::heardOnAir(const GatePacket& p, double now) {
    std::string key, acked;
    GatePacket inner;
    if (!p.info.empty() && p.info[0] == '}' && splitGatePacket(std::string_view(p.info).substr(1), inner))
        key = packetKey(inner);
    std::string to, text;
    // An "ack7" from X to Y gives "Y>X{7", the form ackOf builds for the message from Y to X that
    // ends in "{7". An ack without a number matches nothing.
    if (messageParts(p.info, to, text) && text.size() > 3 && text.compare(0, 3, "ack") == 0)
        acked = to + ">" + upper(p.source) + "{" + text.substr(3);
    if (key.empty() && acked.empty()) return;
    // Noted even when nothing like it is waiting, so that the server's copy arriving later is a
    // duplicate.
    if (!key.empty() && !duplicate(toAirSeen_, key, now)) toAirSeen_.emplace_back(now, key);
    auto ackOf = [](const Waiting& w) {
        GatePacket m;
        std::string addressee, body;
        if (!splitGatePacket(std::string_view(w.text).substr(1), m) || !messageParts(m.info, addressee, body))
            return std::string();
        size_t brace = body.rfind('{');
        if (brace == std::string::npos) return std::string();
        return upper(m.source) + ">" + addressee + body.substr(brace);
    };
    for (auto it = queue_.begin(); it != queue_.end();) {
        if ((key.empty() || it->key != key) && (acked.empty() || ackOf(*it) != acked)) {
            ++it;
            continue;
        }
        // Read before the erase, which makes the iterator invalid.
        bool message = !it->follows;
        it = queue_.erase(it);
        count(Way::ToAir, GateRule::OnAirAlready, now);
        // Only a position directly behind the removed message goes too; without the message it has
        // no purpose.
        if (message && it != queue_.end() && it->follows) {
            it = queue_.erase(it);
            count(Way::ToAir, GateRule::OnAirAlready, now);
        }
    }
}

// Gives at most one packet, or an empty text when none is due. The packet leaves the queue and
// counts as sent at once, so the caller must transmit it.
std::string Gate::takeForAir(double now) {
    // Packets are queued in order of arrival, so testing the front one is enough.
    while (!queue_.empty() && now - queue_.front().since > s_.maxWait) {
        queue_.pop_front();
        count(Way::ToAir, GateRule::Expired, now);
    }
    while (!airSends_.empty() && now - airSends_.front() >= 3600) airSends_.pop_front();
    // The listening time runs from the packet's arrival and gives other gates a chance to send it
    // first.
    if (queue_.empty() || now < queue_.front().since + s_.listenFirst) return {};
    if (!airSends_.empty() && now - airSends_.back() < s_.airGap) return {};
    // airSends_ holds just the past hour's transmissions, positions included, so its size is the
    // hourly count. A limit of 0 stops all sending.
    if (static_cast<int>(airSends_.size()) >= s_.airPerHour) return {};
    std::string text = queue_.front().text;
    queue_.pop_front();
    airSends_.push_back(now);
    count(Way::ToAir, GateRule::Gated, now);
    return text;
}

std::vector<std::string> Gate::reachable(double now) const {
    std::vector<std::string> calls;
    for (const auto& [call, h] : heard_)
        if (reachableNow(h, now)) calls.push_back(call);
    return calls;
}

std::string Gate::summary(double now) const {
    uint64_t dropped = 0;
    // The inner loop starts at 1 to leave out the gated packets; the other rules of both
    // directions add up to "drop".
    for (size_t w = 0; w < 2; ++w)
        for (size_t r = 1; r < kGateRules; ++r)
            dropped += lastHour(w == 0 ? Way::ToNet : Way::ToAir, static_cast<GateRule>(r), now);
    // The leading "GATE " is five characters long, and gateStateText cuts it off by that length.
    return "GATE air>net " + std::to_string(lastHour(Way::ToNet, GateRule::Gated, now)) +
           " net>air " + std::to_string(lastHour(Way::ToAir, GateRule::Gated, now)) + " wait " +
           std::to_string(queue_.size()) + " drop " + std::to_string(dropped);
}

}  // namespace zolt
