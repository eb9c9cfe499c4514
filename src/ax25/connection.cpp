/*
 * Runs one AX.25 connection as a state machine. step() takes the link by value, wraps it and an
 * empty action list in a Machine, and passes the event to one handler, which changes the link in
 * place and appends actions for the caller to carry out in order. Frames heard go through heard()
 * to the handler for the current state; accepted data waits in queued until pump() cuts it into
 * numbered frames. Timers are due times kept in the link and looked at only on a Tick event, so
 * the caller has to keep sending ticks.
 */
#include "ax25/connection.h"

#include <algorithm>

namespace zolt::ax25 {

namespace {

// Masking the low three bits also wraps negative differences the right way: from 6 to 1 is mod8(1
// - 6) = mod8(-5) = 3 steps forward.
uint8_t mod8(int v) { return static_cast<uint8_t>(v & 7); }

bool sameStation(const Address& a, const Address& b) { return a.call == b.call && a.ssid == b.ssid; }

bool isSabm(uint8_t c) { return (c & ~kPollFinal) == kSabm; }

// The work of one step: the link it changes and the actions it collects.
struct Machine {
    Link& l;
    std::vector<Action>& out;
    double now;

    // Addresses come from the link, so remote and path must be set before anything is sent.
    // Exactly one end flag is set: the destination's for a command, the source's for a response.
    Frame frame(uint8_t control, bool command) const {
        Frame f;
        f.dest = l.remote;
        f.source = l.local;
        f.dest.flag = command;
        f.source.flag = !command;
        f.digis = l.path;
        for (auto& d : f.digis) d.flag = false;
        f.control = control;
        f.pid = -1;
        return f;
    }
    void send(Frame f) { out.push_back({Action::Kind::Send, std::move(f), {}, {}}); }
    void sendU(uint8_t control, bool pf, bool command) {
        send(frame(static_cast<uint8_t>(control | (pf ? kPollFinal : 0)), command));
    }
    void sendS(uint8_t type, bool pf, bool command) {
        send(frame(static_cast<uint8_t>(type | (l.vr << 5) | (pf ? kPollFinal : 0)), command));
    }
    // An answer to a station that holds no connection with us.
    void answer(const Frame& to, uint8_t control) {
        // Built from the received frame and not by frame(), since l.remote may name the station we
        // are connected to. The digipeaters are taken backwards for the way home, and the final
        // bit copies the caller's poll bit.
        Frame f;
        f.dest = to.source;
        f.source = l.local;
        f.dest.flag = false;
        f.source.flag = true;
        for (auto it = to.digis.rbegin(); it != to.digis.rend(); ++it) {
            f.digis.push_back(*it);
            f.digis.back().flag = false;
        }
        f.control = static_cast<uint8_t>(control | (to.control & kPollFinal));
        f.pid = -1;
        send(std::move(f));
    }
    void note(Action::Kind k) { out.push_back({k, {}, {}, l.remote}); }

    void startT1() { l.t1 = now + l.t1Length(); }
    void startT3() { l.t3 = now + l.params.check; }

    // Leaves the state, both timers and the queue to the callers. It empties sent, so frames worth
    // repeating must be moved to queued first with sendAgainOnNewLink().
    void clearWindow() {
        l.vs = l.vr = l.va = l.vt = 0;
        l.rc = 0;
        l.peerBusy = l.rejSent = l.exchanged = false;
        for (auto& s : l.sent) s.clear();
    }
    // A link that starts anew: fresh numbering, the idle check running, the user told.
    void established() {
        clearWindow();
        // Must be set before pump() below, which does nothing in any other state; data queued
        // while the call was being set up leaves there.
        l.state = LinkState::Connected;
        l.t1 = 0;
        startT3();
        note(Action::Kind::Connected);
        pump();
    }
    // Notes go out before the reset because they copy l.remote, which the reset wipes. Only the
    // local address and the parameters survive; queue, window and timers are back at their idle
    // values when this returns.
    void drop(Action::Kind why) {
        if (why != Action::Kind::Disconnected) note(why);
        note(Action::Kind::Disconnected);
        Address local = l.local;
        LinkParams p = l.params;
        l = Link::idle(std::move(local), p);
    }

    // Counts frames sent and not yet acknowledged. A valid N(R) lies from V(A) up to and including
    // vt: with V(A) = 6 and vt = 2 four frames are open, so 6, 7, 0, 1 and 2 pass, while 3 is five
    // steps on and fails.
    int outstanding() const { return mod8(l.vt - l.va); }
    bool nrValid(uint8_t nr) const { return mod8(nr - l.va) <= outstanding(); }

    // Frames V(A) .. N(R)-1 are acknowledged.
    void acknowledge(uint8_t nr) {
        int acked = mod8(nr - l.va);
        int behind = mod8(l.vs - l.va);
        for (uint8_t n = l.va; n != nr; n = mod8(n + 1)) l.sent[n].clear();
        l.va = nr;
        // After a step back to V(A) the remote may acknowledge frames that were about to be
        // repeated. With V(A) = V(S) = 6, vt = 2 and nr = 1, three are acknowledged but V(S) is
        // zero steps on, so it jumps to 1 and only frame 1 remains to be repeated.
        if (behind < acked) l.vs = nr;
        if (l.state != LinkState::Connected) return;  // timer recovery keeps polling
        if (acked > 0) l.rc = 0;
        // With nothing open, T1 gives way to the idle check. Progress with frames left gives those
        // a full T1 from now; an N(R) that brings nothing new leaves T1 as it was.
        if (l.va == l.vt) {
            l.t1 = 0;
            startT3();
        } else if (acked > 0) {
            startT1();
        }
    }

    // Sends what the window allows: frames sent before and asked for again, then new data.
    void pump() {
        if (l.state != LinkState::Connected || l.peerBusy) return;
        // maxframe is at most 7, so vt cannot come round to V(A) with frames open; eight open
        // frames would look like none.
        while (mod8(l.vs - l.va) < l.params.maxframe) {
            // V(S) behind vt means an old frame is due again, with its text still in sent. Only
            // when V(S) has caught up is new data cut from the queue, and it stays in sent until
            // acknowledged.
            if (l.vs == l.vt) {
                if (l.queued.empty()) break;
                size_t n = std::min(l.queued.size(), static_cast<size_t>(l.params.paclen));
                l.sent[l.vt] = l.queued.substr(0, n);
                l.queued.erase(0, n);
                l.vt = mod8(l.vt + 1);
            }
            Frame f = frame(static_cast<uint8_t>((l.vr << 5) | (l.vs << 1)), true);
            f.pid = kPidNoLayer3;
            f.info = l.sent[l.vs];
            send(std::move(f));
            l.exchanged = true;
            l.vs = mod8(l.vs + 1);
            l.rejSent = false;
            // A running T1 is not pushed back by later frames of the window. T3 is off while an
            // acknowledgement is due.
            if (l.t1 == 0) startT1();
            l.t3 = 0;
        }
    }

    // The report is built before the restart because it quotes V(R) and V(S): for a response with
    // V(R) = 3 and V(S) = 5 the second byte is 0x60 | 0x10 | 0x0A = 0x7A. Afterwards the link
    // awaits a connection, so callers return at once.
    void frmr(const Frame& f, uint8_t why) {
        Frame r = frame(kFrmr, false);
        r.info = {static_cast<char>(f.control),
                  static_cast<char>((l.vr << 5) | (f.isCommand() ? 0 : 0x10) | (l.vs << 1)),
                  static_cast<char>(why)};
        send(std::move(r));
        // The link starts again from nothing; what was not acknowledged is sent again.
        sendAgainOnNewLink();
        reconnect();
    }
    // Frames the remote has not acknowledged go first on the next link, in their order.
    void sendAgainOnNewLink() {
        std::string resend;
        for (uint8_t n = l.va; n != l.vt; n = mod8(n + 1)) resend += l.sent[n];
        l.queued.insert(0, resend.substr(0, kMaxQueued));
        if (l.queued.size() > kMaxQueued) l.queued.resize(kMaxQueued);
    }
    void reconnect() {
        clearWindow();
        l.state = LinkState::AwaitingConnection;
        l.t3 = 0;
        sendU(kSabm, true, true);
        startT1();
    }

    void connect(const Event& e) {
        if (l.state != LinkState::Disconnected) return;
        l.remote = e.remote;
        l.remote.flag = false;
        l.path = e.path;
        if (l.path.size() > kMaxDigis) l.path.resize(kMaxDigis);
        reconnect();
    }

    void disconnect() {
        switch (l.state) {
            case LinkState::Disconnected:
                return;
            case LinkState::AwaitingConnection:
                drop(Action::Kind::Disconnected);
                return;
            case LinkState::AwaitingRelease:
                return;
            default:
                // Data not yet sent is thrown away. clearWindow() also puts rc back to 0, so the
                // DISC gets its full count of repeats.
                l.queued.clear();
                clearWindow();
                l.state = LinkState::AwaitingRelease;
                l.t3 = 0;
                sendU(kDisc, true, true);
                startT1();
        }
    }

    void data(const Event& e) {
        if (l.state == LinkState::Disconnected || l.state == LinkState::AwaitingRelease) {
            out.push_back({Action::Kind::Refused, {}, e.data, {}});
            return;
        }
        // The min keeps the unsigned subtraction from wrapping. With 8000 bytes queued there is
        // room for 192, so of 500 new bytes the first 192 are taken and the last 308 come back as
        // Refused, which keeps the order when they are offered again.
        size_t room = kMaxQueued - std::min(kMaxQueued, l.queued.size());
        l.queued += e.data.substr(0, room);
        if (e.data.size() > room) out.push_back({Action::Kind::Refused, {}, e.data.substr(room), {}});
        pump();
    }

    void tick() {
        if (l.t1 != 0 && now >= l.t1) {
            // Stopped first because the handler starts it again for the next try. If the handler
            // drops the link instead, t3 is 0 as well and the check below does nothing.
            l.t1 = 0;
            t1Expired();
        }
        if (l.t3 != 0 && now >= l.t3) {
            l.t3 = 0;
            if (l.state == LinkState::Connected) {
                l.rc = 0;
                l.state = LinkState::TimerRecovery;
                sendS(kRr, true, true);
                startT1();
            }
        }
    }

    void t1Expired() {
        // A Connected link begins a new cycle. With retry = 10, expiries one to ten each send a
        // poll and raise rc to 10, and the eleventh sends DM and drops the link; with retry = 0
        // the first expiry drops it.
        if (l.state == LinkState::Connected) l.rc = 0;
        bool exhausted = l.rc >= l.params.retry;
        switch (l.state) {
            case LinkState::AwaitingConnection:
                if (exhausted) return drop(Action::Kind::RetryExceeded);
                ++l.rc;
                sendU(kSabm, true, true);
                startT1();
                return;
            case LinkState::AwaitingRelease:
                if (exhausted) return drop(Action::Kind::Disconnected);
                ++l.rc;
                sendU(kDisc, true, true);
                startT1();
                return;
            case LinkState::Connected:
            case LinkState::TimerRecovery:
                if (exhausted) {
                    sendU(kDm, false, false);
                    return drop(Action::Kind::RetryExceeded);
                }
                ++l.rc;
                l.state = LinkState::TimerRecovery;
                sendS(kRr, true, true);
                startT1();
                return;
            case LinkState::Disconnected:
                return;
        }
    }

    void heard(const Frame& f) {
        if (!sameStation(f.dest, l.local) || f.kind() == FrameKind::Ui) return;
        for (const auto& d : f.digis)
            if (!d.flag) return;  // still on its way through a digipeater
        bool ours = l.state != LinkState::Disconnected && sameStation(f.source, l.remote);
        if (!ours) return stranger(f);
        switch (l.state) {
            case LinkState::AwaitingConnection:
                return awaitingConnection(f);
            case LinkState::AwaitingRelease:
                return awaitingRelease(f);
            default:
                return connected(f);
        }
    }

    // A frame from a station we hold no connection with.
    void stranger(const Frame& f) {
        uint8_t c = f.control & static_cast<uint8_t>(~kPollFinal);
        if (isSabm(c) && l.state == LinkState::Disconnected && l.params.conok) {
            l.remote = f.source;
            l.remote.flag = false;
            l.path.clear();
            // The frame lists its digipeaters from the caller to us, so our path is the reverse.
            // Remote and path must stand before sendU() addresses the UA.
            for (auto it = f.digis.rbegin(); it != f.digis.rend(); ++it) l.path.push_back(*it);
            clearWindow();
            l.queued.clear();
            l.state = LinkState::Connected;
            sendU(kUa, (f.control & kPollFinal) != 0, false);
            startT3();
            note(Action::Kind::Connected);
            return;
        }
        // Busy or unwilling: every command but a DM is answered with DM, so the caller stops.
        if (f.isCommand() && c != kDm) answer(f, kDm);
    }

    void awaitingConnection(const Frame& f) {
        uint8_t c = f.control & static_cast<uint8_t>(~kPollFinal);
        bool pf = (f.control & kPollFinal) != 0;
        if (c == kUa) {
            established();
        } else if (c == kDm) {
            drop(Action::Kind::Busy);
        } else if (c == kSabm) {
            // Both ends called at once.
            sendU(kUa, pf, false);
            established();
        } else if (c == kDisc) {
            sendU(kDm, pf, false);
        }
    }

    void awaitingRelease(const Frame& f) {
        uint8_t c = f.control & static_cast<uint8_t>(~kPollFinal);
        bool pf = (f.control & kPollFinal) != 0;
        if (c == kUa || c == kDm) {
            drop(Action::Kind::Disconnected);
        } else if (c == kDisc) {
            sendU(kUa, pf, false);
            drop(Action::Kind::Disconnected);
        } else if (f.isCommand() && pf) {
            sendU(kDm, true, false);
        }
    }

    void connected(const Frame& f) {
        uint8_t c = f.control & static_cast<uint8_t>(~kPollFinal);
        bool pf = (f.control & kPollFinal) != 0;
        switch (f.kind()) {
            case FrameKind::I:
                return info(f, pf);
            case FrameKind::S:
                return supervisory(f, pf);
            default:
                break;
        }
        if (c == kSabm && !l.exchanged) {
            // The call again, its UA lost on the way: answered, and the link goes on as it is.
            sendU(kUa, pf, false);
            if (l.state == LinkState::Connected && l.t1 == 0) startT3();
        } else if (c == kSabm) {
            // The remote started the link again: frames in flight are lost with the old
            // numbering, and the user is told as on any new connection.
            sendU(kUa, pf, false);
            established();
        } else if (c == kDisc) {
            sendU(kUa, pf, false);
            drop(Action::Kind::Disconnected);
        } else if (c == kDm) {
            drop(Action::Kind::Disconnected);
        } else if (c == kFrmr) {
            // The remote's V(R), in the second byte of its report, says what it has taken:
            // only the rest goes again on the new link, so it gets nothing twice from us.
            if (f.info.size() == 3) {
                // V(R) fills the top three bits, so a byte of 0x74 gives 3. The acknowledgement
                // has to come before sendAgainOnNewLink(), which takes whatever still lies between
                // V(A) and vt.
                uint8_t theirVr = mod8(static_cast<uint8_t>(f.info[1]) >> 5);
                if (nrValid(theirVr)) acknowledge(theirVr);
            }
            sendAgainOnNewLink();
            reconnect();
        } else if (c != kUa) {
            frmr(f, kFrmrW);
        }
    }

    void info(const Frame& f, bool pf) {
        if (f.info.size() > kMaxInfo) return frmr(f, kFrmrY);
        uint8_t nr = mod8(f.control >> 5), ns = mod8(f.control >> 1);
        if (!nrValid(nr)) return frmr(f, kFrmrZ);
        acknowledge(nr);
        l.exchanged = true;
        if (ns == l.vr) {
            l.vr = mod8(l.vr + 1);
            l.rejSent = false;
            out.push_back({Action::Kind::Deliver, {}, f.info, l.remote});
            uint8_t before = l.vs;
            if (!pf) pump();
            // Frames just sent carry the acknowledgement; otherwise an RR does.
            if (pf || l.vs == before) sendS(kRr, pf, false);
        } else if (!l.rejSent) {
            // The data of a frame out of order is not kept; the REJ asks for everything from V(R)
            // on.
            l.rejSent = true;
            sendS(kRej, pf, false);
        } else if (pf) {
            sendS(kRr, true, false);
        }
        if (l.state == LinkState::Connected && l.t1 == 0) startT3();
    }

    void supervisory(const Frame& f, bool pf) {
        if (!f.info.empty()) return frmr(f, kFrmrX);
        uint8_t type = f.control & 0x0F;
        if (type != kRr && type != kRnr && type != kRej) return frmr(f, kFrmrW);
        uint8_t nr = mod8(f.control >> 5);
        if (!nrValid(nr)) return frmr(f, kFrmrZ);
        l.peerBusy = type == kRnr;
        bool command = f.isCommand();
        if (l.state == LinkState::TimerRecovery && !command && pf) {
            // The answer to our poll: everything after N(R) is sent again.
            acknowledge(nr);
            // The acknowledgement ran while the state was still TimerRecovery, so it left the
            // timers to the lines below. With V(A) = 2, vt = 6 and N(R) = 4, V(S) goes back to 4,
            // and pump() repeats frames 4 and 5 once the state is Connected.
            l.vs = l.va;
            l.t1 = 0;
            l.rc = 0;
            l.state = LinkState::Connected;
            if (l.va == l.vt) startT3();
            // pump() sends nothing to a busy peer and so would not start T1; its expiry is what
            // brings the next poll.
            if (l.peerBusy && l.t1 == 0) startT1();
            pump();
            return;
        }
        acknowledge(nr);
        if (type == kRej) l.vs = l.va;
        if (command && pf) sendS(kRr, true, false);
        // A busy peer is polled until it can take frames again.
        if (l.peerBusy && l.t1 == 0) startT1();
        pump();
    }
};

}  // namespace

Link Link::idle(Address local, LinkParams params) {
    Link l;
    l.local = std::move(local);
    l.local.flag = false;
    // pump() relies on these ranges: a window below 8 and at least one byte per frame. A retry of
    // 0 is kept and means no repeats. A frack or check of 0 or less is replaced, since such a
    // timer would be due the moment it started.
    params.maxframe = std::clamp(params.maxframe, 1, 7);
    params.paclen = std::clamp(params.paclen, 1, static_cast<int>(kMaxInfo));
    params.retry = std::max(params.retry, 0);
    if (params.frack <= 0) params.frack = 1;
    if (params.check <= 0) params.check = 300;
    l.params = params;
    return l;
}

double Link::t1Length() const {
    // Each digipeater adds one transmission each way: with frack 3 and two digipeaters T1 is 3 x
    // (2 x 2 + 1) = 15 seconds.
    return params.frack * (2.0 * static_cast<double>(path.size()) + 1.0);
}

Event Event::connect(double now, Address remote, std::vector<Address> path) {
    Event e;
    e.kind = Kind::Connect;
    e.now = now;
    e.remote = std::move(remote);
    e.path = std::move(path);
    return e;
}
Event Event::disconnect(double now) {
    Event e;
    e.kind = Kind::Disconnect;
    e.now = now;
    return e;
}
Event Event::send(double now, std::string data) {
    Event e;
    e.kind = Kind::Data;
    e.now = now;
    e.data = std::move(data);
    return e;
}
Event Event::heard(double now, ax25::Frame f) {
    Event e;
    e.kind = Kind::Frame;
    e.now = now;
    e.frame = std::move(f);
    return e;
}
Event Event::tick(double now) {
    Event e;
    e.now = now;
    return e;
}

Step step(Link link, const Event& e) {
    Step s{std::move(link), {}};
    // The Machine holds references into s, so s is built first and changed in place. The event's
    // time is the only clock the handlers see.
    Machine m{s.link, s.actions, e.now};
    switch (e.kind) {
        case Event::Kind::Connect:
            m.connect(e);
            break;
        case Event::Kind::Disconnect:
            m.disconnect();
            break;
        case Event::Kind::Data:
            m.data(e);
            break;
        case Event::Kind::Frame:
            m.heard(e.frame);
            break;
        case Event::Kind::Tick:
            m.tick();
            break;
    }
    return s;
}

const char* linkStateName(LinkState s) {
    switch (s) {
        case LinkState::Disconnected:
            return "disconnected";
        case LinkState::AwaitingConnection:
            return "awaiting connection";
        case LinkState::Connected:
            return "connected";
        case LinkState::TimerRecovery:
            return "timer recovery";
        case LinkState::AwaitingRelease:
            return "awaiting release";
    }
    return "?";
}

}  // namespace zolt::ax25
