#pragma once
// One AX.25 version 2.0 connection as a TNC-2 holds it, as a pure step function: the link's
// state and one event (a request of the user, a frame heard, or the clock) give the next
// state and what to do (frames to send, data to hand on, texts to show). The caller owns the
// clock; events carry the time, so a test runs the timers at any speed.
//
//   Link l = Link::idle({"N0ABC"}, params);
//   Step s = step(std::move(l), Event::connect(now, {"N0XYZ"}, {}));
//   for (auto& a : s.actions) ...   // a SABM to send
//   l = std::move(s.link);
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ax25/ax25.h"

namespace zolt::ax25 {

// Control bytes with the poll/final bit clear.
constexpr uint8_t kSabm = 0x2F;
constexpr uint8_t kDisc = 0x43;
constexpr uint8_t kDm = 0x0F;
constexpr uint8_t kUa = 0x63;
constexpr uint8_t kFrmr = 0x87;
constexpr uint8_t kRr = 0x01;
constexpr uint8_t kRnr = 0x05;
constexpr uint8_t kRej = 0x09;

// Bits of the third byte of an FRMR's information field.
constexpr uint8_t kFrmrW = 0x01;  // control field not known or not allowed
constexpr uint8_t kFrmrX = 0x02;  // an information field where none may be
constexpr uint8_t kFrmrY = 0x04;  // information field too long
constexpr uint8_t kFrmrZ = 0x08;  // N(R) outside the window

// The most data a link holds for sending; what a user hands over beyond it is refused.
constexpr size_t kMaxQueued = 8192;

struct LinkParams {
    double frack = 3;    // seconds; T1 is FRACK x (2 x digipeaters + 1)
    int retry = 10;      // N2
    double check = 300;  // seconds of silence before the link is polled (T3)
    int maxframe = 4;    // 1-7 I frames outstanding
    int paclen = 128;    // 1-256 bytes of information per I frame
    bool conok = true;   // incoming connections accepted
};

enum class LinkState { Disconnected, AwaitingConnection, Connected, TimerRecovery, AwaitingRelease };

struct Link {
    LinkState state = LinkState::Disconnected;
    LinkParams params;
    Address local, remote;
    std::vector<Address> path;  // digipeaters towards the remote, in sending order
    // V(S) next to send, V(R) next expected, V(A) oldest unacknowledged, and vt the number
    // after the newest frame ever sent (V(A) <= V(S) <= vt, all modulo 8).
    uint8_t vs = 0, vr = 0, va = 0, vt = 0;
    int rc = 0;          // retries of the current T1 cycle
    double t1 = 0;       // due time, 0 when stopped
    double t3 = 0;       // due time, 0 when stopped
    bool peerBusy = false;
    bool rejSent = false;
    bool exchanged = false;  // an I frame has gone either way on this numbering
    std::array<std::string, 8> sent;  // information of the frames V(A) .. vt-1, by N(S)
    std::string queued;               // data not yet cut into I frames

    static Link idle(Address local, LinkParams params);
    double t1Length() const;
};

struct Event {
    enum class Kind { Connect, Disconnect, Data, Frame, Tick };
    Kind kind = Kind::Tick;
    double now = 0;
    Address remote;              // Connect
    std::vector<Address> path;   // Connect
    std::string data;            // Data
    ax25::Frame frame;           // Frame

    static Event connect(double now, Address remote, std::vector<Address> path);
    static Event disconnect(double now);
    static Event send(double now, std::string data);
    static Event heard(double now, ax25::Frame f);
    static Event tick(double now);
};

struct Action {
    enum class Kind {
        Send,           // frame
        Deliver,        // data received in order
        Connected,      // remote: "*** CONNECTED to CALL"
        Disconnected,   // "*** DISCONNECTED"
        RetryExceeded,  // "*** retry count exceeded" (then Disconnected)
        Busy,           // remote: "*** CALL busy" (then Disconnected)
        Refused,        // data that did not fit, for the caller to offer again
    };
    Kind kind;
    ax25::Frame frame;
    std::string data;
    Address remote;
};

struct Step {
    Link link;
    std::vector<Action> actions;
};

Step step(Link link, const Event& e);

const char* linkStateName(LinkState s);

}  // namespace zolt::ax25
