// The connection state machine driven by random events. Two stations over a channel that
// drops and repeats frames at the fuzzer's choice: whatever it does, each side receives a
// prefix of what the other sent, nothing twice and nothing out of order, and once the channel
// is healed everything arrives. Or one station under random frames from anyone: its window
// counters stay within MAXFRAME, what it holds stays bounded, and every frame it sends can be
// encoded.
#include <deque>
#include <string>
#include <string_view>

#include "ax25/ax25.h"
#include "ax25/connection.h"
#include "fuzz/fuzz_target.h"

using namespace zolt;
using namespace zolt::ax25;
using zolt::fuzz::require;

namespace {

// Sequence numbers count modulo 8, and keeping the low three bits also wraps a negative difference
// correctly: 1 - 6 = -5 becomes 3.
uint8_t mod8(int v) { return static_cast<uint8_t>(v & 7); }

// Run after every step in both modes, so a broken rule is caught at the event that broke it. The
// number of outstanding frames is the distance from V(A) up to vt, one past the newest frame.
void checkLink(const Link& l) {
    int out = mod8(l.vt - l.va);
    require(mod8(l.vs - l.va) <= out, "V(S) between V(A) and the newest frame");
    require(out <= l.params.maxframe, "no more than MAXFRAME frames outstanding");
    require(l.queued.size() <= kMaxQueued, "queued data bounded");
    for (int n = 0; n < 8; ++n) {
        // Distance from V(A) is compared, not the slot number, so a window across the wrap works.
        // With va 6 and vt 1, out is 3: slots 6, 7 and 0 may hold data, while 1 to 5 must be
        // empty.
        bool inWindow = mod8(n - l.va) < out;
        require(inWindow || l.sent[n].empty(), "only outstanding frames are kept");
        require(l.sent[n].size() <= static_cast<size_t>(l.params.paclen), "frames within PACLEN");
    }
    if (l.state == LinkState::Disconnected) require(out == 0 && l.queued.empty(), "idle is empty");
}

// Reads the fuzz input as a script of choices. Past the end next() gives 0, so an operation cut
// off before its operands still runs.
struct Bytes {
    std::string_view in;
    size_t at = 0;
    bool more() const { return at < in.size(); }
    uint8_t next() { return more() ? static_cast<uint8_t>(in[at++]) : 0; }
};

// One station with a record of what it offered and what it was handed. toPeer is borrowed: the
// queue must outlive the Side.
struct Side {
    Link link;
    std::deque<Frame>* toPeer;
    std::string sent, received;
    bool broken = false;  // the link was reset or ended; order is no longer promised
    int counter = 0;
    bool connected = false;

    // The link is moved into step() and must be put back before anything reads it.
    void run(const Event& e) {
        Step s = step(std::move(link), e);
        link = std::move(s.link);
        checkLink(link);
        for (auto& a : s.actions) {
            switch (a.kind) {
                case Action::Kind::Send: {
                    std::string b;
                    require(encodeFrame(a.frame, b), "a frame the link sends encodes");
                    // A reset link may hand over again what was not acknowledged.
                    uint8_t u = a.frame.control & ~kPollFinal;
                    // The poll/final bit is masked off above so that either form of the frame
                    // matches. A SABM sent before the first Connected is ordinary call setup and
                    // breaks nothing.
                    if (u == kFrmr || (u == kSabm && connected)) broken = true;
                    // A full queue drops the frame, which the link sees as one more loss on the
                    // channel.
                    if (toPeer->size() < 64) toPeer->push_back(std::move(a.frame));
                    break;
                }
                case Action::Kind::Deliver:
                    received += a.data;
                    break;
                case Action::Kind::Refused:
                    require(a.data.size() <= sent.size(), "refused data was offered");
                    // Refused bytes come off the tail of sent, the latest offered, so they are not
                    // expected at the peer.
                    sent.resize(sent.size() - a.data.size());
                    break;
                case Action::Kind::Disconnected:
                case Action::Kind::RetryExceeded:
                case Action::Kind::Busy:
                    broken = true;
                    break;
                case Action::Kind::Connected:
                    broken = broken || connected;  // the link was reset
                    connected = true;
                    break;
            }
        }
    }
    // The letters run on from one call to the next (3 bytes then 2 give "ABC", "DE"), so a lost or
    // swapped piece shows up in the comparison. sent must grow before run(), which may shorten it
    // again on a refusal.
    void offer(double now, size_t n) {
        std::string d;
        for (size_t i = 0; i < n; ++i) d += static_cast<char>('A' + (counter++ % 26));
        sent += d;
        run(Event::send(now, d));
    }
};

void twoStations(Bytes& b) {
    LinkParams p;
    // Gives 1 to 7. Eight outstanding frames would be counted as 0 modulo 8.
    p.maxframe = 1 + b.next() % 7;
    p.paclen = 1 + b.next() % 64;
    p.retry = 2 + b.next() % 8;
    p.frack = 1;
    p.check = 30;
    std::deque<Frame> ab, ba;
    Side a{Link::idle(Address{"N0ABC"}, p), &ab, {}, {}};
    Side c{Link::idle(Address{"N0XYZ", 1}, p), &ba, {}, {}};
    double now = 0;
    a.run(Event::connect(now, Address{"N0XYZ", 1}, {}));
    while (b.more()) {
        uint8_t op = b.next();
        switch (op % 8) {
            case 0:
            case 1: {
                // Bit 0 picks the direction, bit 3 loses the frame, bit 4 repeats it. An op of 17
                // hands the front of ba to a twice.
                auto& q = op & 1 ? ba : ab;
                Side& to = op & 1 ? a : c;
                if (q.empty()) break;
                Frame f = std::move(q.front());
                q.pop_front();
                if (op & 8) break;  // lost
                to.run(Event::heard(now, f));
                if (op & 16) to.run(Event::heard(now, f));  // heard twice
                break;
            }
            case 2:
                now += 0.1 * (b.next() % 64);
                a.run(Event::tick(now));
                c.run(Event::tick(now));
                break;
            case 3:
                a.offer(now, b.next() % 200);
                break;
            case 4:
                c.offer(now, b.next() % 200);
                break;
            default:
                break;
        }
        for (Side* s : {&a, &c}) {
            const Side& other = s == &a ? c : a;
            // A received text longer than what was sent fails too, since compare() stops at the
            // end of sent and finds the lengths unequal. Both sides must be unbroken, as a reset
            // at either end can repeat data.
            if (!s->broken && !other.broken)
                require(other.sent.compare(0, s->received.size(), s->received) == 0,
                        "received a prefix of what was sent");
        }
    }
    // Heal the channel: everything offered arrives while the link holds.
    for (int round = 0; round < 400 && !a.broken && !c.broken; ++round) {
        // Each frame heard may queue a reply, so this runs until both directions are silent before
        // time moves on.
        while (!ab.empty() || !ba.empty()) {
            if (!ab.empty()) {
                Frame f = std::move(ab.front());
                ab.pop_front();
                c.run(Event::heard(now, f));
            }
            if (!ba.empty()) {
                Frame f = std::move(ba.front());
                ba.pop_front();
                a.run(Event::heard(now, f));
            }
        }
        if (a.received == c.sent && c.received == a.sent) break;
        // Nothing is in flight now, so only a timer can get the missing data moving again.
        now += 1;
        a.run(Event::tick(now));
        c.run(Event::tick(now));
    }
    // While a still awaits its connection, offered data has had no link to travel over, so nothing
    // is demanded of it.
    if (!a.broken && !c.broken && a.link.state != LinkState::AwaitingConnection) {
        require(c.received == a.sent && a.received == c.sent, "a healed channel delivers all");
    }
}

void randomFrames(Bytes& b) {
    LinkParams p;
    p.maxframe = 1 + b.next() % 7;
    p.paclen = 1 + b.next() % 256;
    p.conok = b.next() & 1;
    Link l = Link::idle(Address{"N0ABC"}, p);
    double now = 0;
    // The last caller is the station's own address, so calls to itself and frames from itself are
    // tried too.
    const Address callers[] = {{"N0XYZ", 1}, {"N0QRS"}, {"N0ABC"}};
    auto run = [&](const Event& e) {
        Step s = step(std::move(l), e);
        l = std::move(s.link);
        checkLink(l);
        for (const auto& a : s.actions) {
            std::string bytes;
            if (a.kind == Action::Kind::Send)
                require(encodeFrame(a.frame, bytes), "a frame the link sends encodes");
        }
    };
    while (b.more()) {
        uint8_t op = b.next();
        switch (op % 6) {
            case 0:
                run(Event::connect(now, callers[op / 8 % 3], {}));
                break;
            case 1:
                run(Event::disconnect(now));
                break;
            case 2:
                now += b.next() % 32;
                run(Event::tick(now));
                break;
            case 3:
                // Up to 255 * 64 = 16320 bytes at once, far more than the 7 * 256 = 1792 a full
                // window can hold.
                run(Event::send(now, std::string(b.next() * 64u, 'd')));
                break;
            default: {
                Frame f;
                f.dest = Address{"N0ABC"};
                f.source = callers[op / 8 % 3];
                bool command = op & 64;
                // The two address flags are set opposite to each other, which marks the frame as a
                // command or a response.
                f.dest.flag = command;
                f.source.flag = !command;
                if (op & 128) f.digis = {Address{"RELAY", 0, (b.next() & 1) != 0}};
                f.control = b.next();
                f.pid = kPidNoLayer3;
                size_t n = b.next();
                // One length byte in 256 gives a text far beyond any PACLEN; the others give 0 to
                // 7 bytes.
                f.info = std::string(n == 255 ? 65536 : n % 8, 'i');
                run(Event::heard(now, f));
            }
        }
    }
}

}  // namespace

// The first byte picks the mode and the rest is its script. Empty input reads as 0 and runs two
// stations straight into the healing rounds.
ZOLT_FUZZ_TARGET(ax25_connection) {
    Bytes b{bytes};
    if (b.next() & 1)
        randomFrames(b);
    else
        twoStations(b);
}
