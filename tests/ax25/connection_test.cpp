/*
 * Drives one end of an AX.25 link through step(), which takes a link and an event and gives back
 * the next link with a list of actions. linkAt brings a link to a named starting point, fromRemote
 * and the control-byte helpers build the frames it hears, and shown turns the resulting actions
 * into short text to compare. The link is moved into each step, so the returned one must be used
 * for the next event. Time is a number carried by the events, so no test waits. The last test
 * encodes the frames as well and compares the bytes.
 */
#include "ax25/connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ax25/kiss.h"
#include "support/ax25_bytes.h"

namespace zolt::ax25 {
namespace {

const Address kLocal{"N0ABC"};
const Address kRemote{"N0XYZ", 1};

// A frame as the remote sends it to us (digipeaters already passed).
Frame fromRemote(uint8_t control, bool command, std::string info = {},
                 const Address& who = kRemote) {
    Frame f;
    f.dest = kLocal;
    f.source = who;
    // AX.25 marks a command by the C bit set on the destination and clear on the source, and a
    // response the other way round, so the two flags must always differ.
    f.dest.flag = command;
    f.source.flag = !command;
    f.control = control;
    bool hasPid = (control & 1) == 0;
    f.pid = hasPid ? kPidNoLayer3 : -1;
    f.info = std::move(info);
    return f;
}
// N(R) sits in the top three bits and N(S) in bits 1 to 3, so both must be 0 to 7. iCtl(1, 0) is
// 0x02, and iCtl(0, 3) is 0x60.
uint8_t iCtl(int ns, int nr, bool p = false) {
    return static_cast<uint8_t>((nr << 5) | (p ? kPollFinal : 0) | (ns << 1));
}
uint8_t sCtl(uint8_t type, int nr, bool pf = false) {
    return static_cast<uint8_t>(type | (nr << 5) | (pf ? kPollFinal : 0));
}
uint8_t pf(uint8_t control) { return static_cast<uint8_t>(control | kPollFinal); }

// "SABM^c": the frame's type, N(S)N(R) for I frames, N(R) for supervisory ones, ^ for the
// poll/final bit, c or r for command or response, and any information after a colon.
std::string shown(const Action& a) {
    switch (a.kind) {
        case Action::Kind::Send: {
            const Frame& f = a.frame;
            uint8_t c = f.control;
            std::string s;
            if ((c & 1) == 0) {
                s = "I" + std::to_string((c >> 1) & 7) + std::to_string(c >> 5);
            } else if ((c & 3) == 1) {
                const char* names[] = {"RR", "RNR", "REJ", "S?"};
                s = names[(c >> 2) & 3] + std::to_string(c >> 5);
            } else {
                // The poll/final bit is masked out so that SABM with and without it finds the same
                // name; the bit itself is added below as "^".
                switch (c & ~kPollFinal) {
                    case kSabm: s = "SABM"; break;
                    case kDisc: s = "DISC"; break;
                    case kDm: s = "DM"; break;
                    case kUa: s = "UA"; break;
                    case kFrmr: s = "FRMR"; break;
                    default: s = "U?";
                }
            }
            if (c & kPollFinal) s += "^";
            s += f.isCommand() ? "c" : "r";
            // The destination is shown only when it is not the usual remote, so a reply to a
            // second caller stands out, as in "DM^r>N0QRS".
            if (addressText(f.dest) != addressText(kRemote)) s += ">" + addressText(f.dest);
            // The third information byte of an FRMR holds the reason bits, and only that byte is
            // shown. The cast to an unsigned byte keeps a char with its top bit set from printing
            // as a long negative number in hex.
            if ((c & ~kPollFinal) == kFrmr && f.info.size() == 3) {
                char hex[8];
                std::snprintf(hex, sizeof hex, ":%02x", static_cast<uint8_t>(f.info[2]));
                s += hex;
            } else if (!f.info.empty()) {
                s += ":" + f.info;
            }
            return s;
        }
        case Action::Kind::Deliver: return "<" + a.data;
        case Action::Kind::Connected: return "connected " + addressText(a.remote);
        case Action::Kind::Disconnected: return "disconnected";
        case Action::Kind::RetryExceeded: return "retry exceeded";
        case Action::Kind::Busy: return "busy " + addressText(a.remote);
        // Only the number of refused bytes is shown, as the data itself may be long.
        case Action::Kind::Refused: return "refused " + std::to_string(a.data.size());
    }
    return "?";
}

// Actions are joined by one space in the order step() gave them, so a comparison checks their
// order too. An empty list gives an empty string, which is how the cases say that nothing happens.
std::string shown(const std::vector<Action>& actions) {
    std::string s;
    for (const auto& a : actions) s += (s.empty() ? "" : " ") + shown(a);
    return s;
}

enum class Start { Idle, Calling, Connected, Sending2, Recovering, Releasing, NoConok };

// A link brought to the starting point through ordinary events at time 100.
Link linkAt(Start start) {
    // The limits are small so that little data fills the window: at 4 bytes a frame and 2 frames
    // outstanding, "abcdefghij" leaves as "abcd" and "efgh" while "ij" waits. FRACK keeps its
    // default, which the cases below show to be three seconds: a tick at 102.9 does nothing, one
    // at 103 does.
    LinkParams p;
    p.maxframe = 2;
    p.paclen = 4;
    p.retry = 2;
    p.conok = start != Start::NoConok;
    Link l = Link::idle(kLocal, p);
    // The actions of these preparing steps are dropped, so a case sees only what its own event
    // brings about.
    auto run = [&l](const Event& e) { l = step(std::move(l), e).link; };
    switch (start) {
        case Start::Idle:
        case Start::NoConok:
            break;
        case Start::Calling:
            run(Event::connect(100, kRemote, {}));
            break;
        case Start::Connected:
            run(Event::heard(100, fromRemote(pf(kSabm), true)));
            break;
        case Start::Sending2:  // "abcd" and "efgh" outstanding, "ij" waiting for the window
            run(Event::heard(100, fromRemote(pf(kSabm), true)));
            run(Event::send(100, "abcdefghij"));
            break;
        case Start::Recovering:  // "ab" outstanding, one poll sent
            run(Event::heard(100, fromRemote(pf(kSabm), true)));
            run(Event::send(100, "ab"));
            // Three seconds after the data went out its timer has run down, and the link polls
            // instead of sending "ab" again. The next poll is then due at 106.
            run(Event::tick(103));
            break;
        case Start::Releasing:
            run(Event::heard(100, fromRemote(pf(kSabm), true)));
            run(Event::disconnect(100));
            break;
    }
    return l;
}

TEST(Ax25Connection, StepsAsATnc2) {
    struct Case {
        const char* what;
        Start start;
        // Linked starting points are reached at 100, or 103 for Recovering, so an event's time
        // must not lie before that.
        Event event;
        LinkState after;
        const char* actions;
    };
    const Address other{"N0QRS"};
    // Some rows are best read against their start. An N(R) of 3 on a link that has sent nothing
    // acknowledges frames that never existed, hence the FRMR. An RNR with N(R) 1 frees a place in
    // the window, yet "ij" stays back because the remote is not ready. A SABM in the middle of
    // sending drops "abcd" and "efgh", and "ij" starts again at N(S) 0. CHECK runs from the last
    // traffic at 100, so 399 is quiet and 400 polls.
    const Case cases[] = {
        {"a call sends SABM with poll", Start::Idle, Event::connect(100, kRemote, {}),
         LinkState::AwaitingConnection, "SABM^c"},
        {"UA completes the call", Start::Calling, Event::heard(101, fromRemote(pf(kUa), false)),
         LinkState::Connected, "connected N0XYZ-1"},
        {"DM to a call: busy", Start::Calling, Event::heard(101, fromRemote(pf(kDm), false)),
         LinkState::Disconnected, "busy N0XYZ-1 disconnected"},
        {"no answer: SABM again after FRACK", Start::Calling, Event::tick(103),
         LinkState::AwaitingConnection, "SABM^c"},
        {"not yet FRACK", Start::Calling, Event::tick(102.9), LinkState::AwaitingConnection, ""},
        {"SABM from the callee at the same time", Start::Calling,
         Event::heard(101, fromRemote(pf(kSabm), true)), LinkState::Connected,
         "UA^r connected N0XYZ-1"},
        {"incoming SABM accepted with CONOK", Start::Idle,
         Event::heard(100, fromRemote(pf(kSabm), true)), LinkState::Connected,
         "UA^r connected N0XYZ-1"},
        {"incoming SABM refused without CONOK", Start::NoConok,
         Event::heard(100, fromRemote(pf(kSabm), true)), LinkState::Disconnected, "DM^r"},
        {"I frame before SABM: DM", Start::Idle,
         Event::heard(100, fromRemote(iCtl(0, 0, true), true, "hi")), LinkState::Disconnected,
         "DM^r"},
        {"DM while idle is not answered", Start::Idle,
         Event::heard(100, fromRemote(kDm, false)), LinkState::Disconnected, ""},
        {"second caller gets DM", Start::Connected,
         Event::heard(101, fromRemote(pf(kSabm), true, {}, other)), LinkState::Connected,
         "DM^r>N0QRS"},
        {"in-sequence I frame delivered and acknowledged", Start::Connected,
         Event::heard(101, fromRemote(iCtl(0, 0), true, "hi")), LinkState::Connected,
         "<hi RR1r"},
        {"I frame with poll: RR with final", Start::Connected,
         Event::heard(101, fromRemote(iCtl(0, 0, true), true, "hi")), LinkState::Connected,
         "<hi RR1^r"},
        {"out of sequence: REJ, nothing delivered", Start::Connected,
         Event::heard(101, fromRemote(iCtl(1, 0), true, "no")), LinkState::Connected, "REJ0r"},
        {"N(R) outside the window: FRMR Z and a new link", Start::Connected,
         Event::heard(101, fromRemote(iCtl(0, 3), true, "x")), LinkState::AwaitingConnection,
         "FRMRr:08 SABM^c"},
        {"information on an RR: FRMR X", Start::Connected,
         Event::heard(101, fromRemote(sCtl(kRr, 0), true, "x")), LinkState::AwaitingConnection,
         "FRMRr:02 SABM^c"},
        {"unknown control: FRMR W", Start::Connected, Event::heard(101, fromRemote(0x8F, true)),
         LinkState::AwaitingConnection, "FRMRr:01 SABM^c"},
        {"information field too long: FRMR Y", Start::Connected,
         Event::heard(101, fromRemote(iCtl(0, 0), true, std::string(65536, 'x'))),
         LinkState::AwaitingConnection, "FRMRr:04 SABM^c"},
        {"RR poll answered with final", Start::Connected,
         Event::heard(101, fromRemote(sCtl(kRr, 0, true), true)), LinkState::Connected,
         "RR0^r"},
        {"data cut to PACLEN within MAXFRAME", Start::Connected,
         Event::send(101, "abcdefgh"), LinkState::Connected, "I00c:abcd I10c:efgh"},
        {"data beyond what a link holds is refused", Start::Connected,
         Event::send(101, std::string(kMaxQueued + 5, 'x')), LinkState::Connected,
         "refused 5 I00c:xxxx I10c:xxxx"},
        {"acknowledgement opens the window", Start::Sending2,
         Event::heard(101, fromRemote(sCtl(kRr, 1), false)), LinkState::Connected, "I20c:ij"},
        {"REJ sends again from N(R)", Start::Sending2,
         Event::heard(101, fromRemote(sCtl(kRej, 1), false)), LinkState::Connected,
         "I10c:efgh I20c:ij"},
        {"RNR holds the frames back", Start::Sending2,
         Event::heard(101, fromRemote(sCtl(kRnr, 1), false)), LinkState::Connected, ""},
        {"no acknowledgement: poll after FRACK", Start::Sending2, Event::tick(103),
         LinkState::TimerRecovery, "RR0^c"},
        {"final answer sends the rest again", Start::Recovering,
         Event::heard(104, fromRemote(sCtl(kRr, 0, true), false)), LinkState::Connected,
         "I00c:ab"},
        {"poll again while retries remain", Start::Recovering, Event::tick(106),
         LinkState::TimerRecovery, "RR0^c"},
        {"the call repeated (its UA lost) before any data: UA, no new connection",
         Start::Connected, Event::heard(101, fromRemote(pf(kSabm), true)), LinkState::Connected,
         "UA^r"},
        {"SABM while connected resets the link, dropping frames in flight", Start::Sending2,
         Event::heard(101, fromRemote(pf(kSabm), true)), LinkState::Connected,
         "UA^r connected N0XYZ-1 I00c:ij"},
        {"DISC from the remote", Start::Connected, Event::heard(101, fromRemote(pf(kDisc), true)),
         LinkState::Disconnected, "UA^r disconnected"},
        {"DM while connected", Start::Connected, Event::heard(101, fromRemote(kDm, false)),
         LinkState::Disconnected, "disconnected"},
        {"disconnect sends DISC", Start::Connected, Event::disconnect(101),
         LinkState::AwaitingRelease, "DISC^c"},
        {"UA ends the release", Start::Releasing, Event::heard(101, fromRemote(pf(kUa), false)),
         LinkState::Disconnected, "disconnected"},
        {"no UA: DISC again", Start::Releasing, Event::tick(103), LinkState::AwaitingRelease,
         "DISC^c"},
        {"idle link stays quiet until CHECK", Start::Connected, Event::tick(399),
         LinkState::Connected, ""},
        {"CHECK polls a quiet link", Start::Connected, Event::tick(400),
         LinkState::TimerRecovery, "RR0^c"},
        {"frame for another station ignored", Start::Connected,
         Event::heard(101, [] {
             Frame f = fromRemote(iCtl(0, 0), true, "x");
             // The frame would be delivered if it were addressed to us, so silence here can only
             // come from the destination.
             f.dest = Address{"N0QRS"};
             return f;
         }()),
         LinkState::Connected, ""},
        {"frame not yet through its digipeater ignored", Start::Connected,
         Event::heard(101, [] {
             Frame f = fromRemote(iCtl(0, 0), true, "x");
             // The digipeater's flag is left clear, meaning that it has not repeated the frame
             // yet. Taking the frame now would mean taking it a second time when the digipeater
             // sends it on.
             f.digis = {Address{"RELAY"}};
             return f;
         }()),
         LinkState::Connected, ""},
    };
    for (const auto& c : cases) {
        // The start is built anew for each row, so the rows do not depend on their order.
        Step s = step(linkAt(c.start), c.event);
        // Names are compared instead of the enum values so that a failure prints readable states;
        // the std::string makes it a comparison of text and not of pointers.
        EXPECT_EQ(linkStateName(s.link.state), std::string(linkStateName(c.after))) << c.what;
        EXPECT_EQ(shown(s.actions), c.actions) << c.what;
    }
}

// An FRMR from the remote says in its V(R) what it has taken: the new link sends only the
// rest, in order; nothing is given to it twice and nothing is lost.
TEST(Ax25Connection, AfterTheRemotesFrmrOnlyWhatItLacksGoesAgain) {
    struct Case {
        const char* what;
        // The next N(S) the remote expects. Frames 0 and 1 are outstanding, so 0 to 2 are the
        // values it can truthfully report.
        int theirVr;
        const char* afterUa;
    };
    const Case cases[] = {
        {"it took nothing", 0, "connected N0XYZ-1 I00c:abcd I10c:efgh"},
        {"it took the first frame", 1, "connected N0XYZ-1 I00c:efgh I10c:ij"},
        {"it took both", 2, "connected N0XYZ-1 I00c:ij"},
    };
    for (const auto& c : cases) {
        Link l = linkAt(Start::Sending2);  // "abcd", "efgh" outstanding, "ij" waiting
        Frame frmr = fromRemote(kFrmr, false);
        // The three bytes are the control byte complained of, the remote's V(R) in the top three
        // bits, and the reason. A V(R) of 2 gives 0x40 in the second byte.
        frmr.info = {static_cast<char>(0x8F), static_cast<char>(c.theirVr << 5),
                     static_cast<char>(kFrmrW)};
        Step s = step(std::move(l), Event::heard(101, frmr));
        EXPECT_EQ(shown(s.actions), "SABM^c") << c.what;
        // Data waits for the UA, and numbering then starts again at 0. With a V(R) of 1, "abcd" is
        // dropped as taken, and "efgh" and "ij" go out as frames 0 and 1. With 0, two frames fill
        // the window again and "ij" has to wait.
        s = step(std::move(s.link), Event::heard(102, fromRemote(pf(kUa), false)));
        EXPECT_EQ(shown(s.actions), c.afterUa) << c.what;
    }
}

// A peer that never answers: FRACK grows with the digipeaters, and after RETRY tries the
// call ends with the retry text.
TEST(Ax25Connection, GivesUpAfterRetryWithDigipeaterTimes) {
    LinkParams p;
    p.frack = 2;
    p.retry = 3;
    Link l = Link::idle(kLocal, p);
    // The first SABM goes out in this step at time 0, before the log begins, so the log holds only
    // the three repeats and the end.
    Step s = step(std::move(l), Event::connect(0, kRemote, {Address{"RELAY"}, Address{"WIDE"}}));
    EXPECT_EQ(s.link.t1Length(), 10);  // 2 x (2 x 2 + 1)
    std::vector<std::string> log;
    // Ticks go on well past the end of the call at 40, which shows that nothing more is sent once
    // the link has given up.
    for (double t = 0.5; t <= 60; t += 0.5) {
        s = step(std::move(s.link), Event::tick(t));
        // The time is cut to whole seconds, so an action half a second late would still show the
        // same number.
        if (!s.actions.empty()) log.push_back(std::to_string(static_cast<int>(t)) + " " +
                                              shown(s.actions));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"10 SABM^c", "20 SABM^c", "30 SABM^c",
                                             "40 retry exceeded disconnected"}));
    EXPECT_EQ(s.link.state, LinkState::Disconnected);
}

// Floods of polls and callers leave nothing behind.
TEST(Ax25Connection, FloodsKeepNoState) {
    Link l = linkAt(Start::Connected);
    for (int i = 0; i < 10000; ++i) {
        // All frames arrive at the same time, 101, so no timer takes part and the replies come
        // from the frames alone.
        Step s = step(std::move(l), Event::heard(101, fromRemote(sCtl(kRr, 0, true), true)));
        // ASSERT ends the test at the first wrong reply instead of reporting the same failure
        // thousands of times.
        ASSERT_EQ(shown(s.actions), "RR0^r");
        l = std::move(s.link);
        // Callers vary in both call and SSID: i = 13 gives N3CALL-13. The pairs repeat after 80
        // rounds, so the link meets new callers as well as ones it has already turned away.
        Address caller{"N" + std::to_string(i % 10) + "CALL", i % 16};
        s = step(std::move(l), Event::heard(101, fromRemote(pf(kSabm), true, {}, caller)));
        ASSERT_EQ(s.actions.size(), 1u);
        l = std::move(s.link);
    }
    // After 20,000 frames the first connection is still up and no data has been left in its queue.
    EXPECT_EQ(l.state, LinkState::Connected);
    EXPECT_TRUE(l.queued.empty());
    EXPECT_EQ(l.va, l.vt);
}

// What goes to the modem for a call through one digipeater, one line, and the end of it.
TEST(Ax25Connection, FramesAreTheseBytes) {
    using testing::addr;
    using testing::bytes;
    LinkParams p;
    Link l = Link::idle(Address{"N0ABC"}, p);
    std::string wire;
    auto run = [&](const Event& e) {
        // The captured link is moved from here and must be filled again before the next event,
        // which the following line does.
        Step s = step(std::move(l), e);
        l = std::move(s.link);
        for (const auto& a : s.actions) {
            // Connected and Disconnected are news for the station and put nothing on the wire.
            if (a.kind != Action::Kind::Send) continue;
            std::string b;
            // Inside a lambda ASSERT leaves only the lambda. A frame that fails to encode is
            // reported here, and the test then goes on with its bytes missing from the wire.
            ASSERT_TRUE(encodeFrame(a.frame, b));
            wire += kiss::encode(0, kiss::kData, b);
        }
    };
    // The remote's replies come back through the same digipeater, with its flag set to show that
    // it has repeated them; without that the link would ignore them. Both control bytes used below
    // belong to frames without a protocol identifier.
    auto back = [](uint8_t control, bool command) {
        Frame f;
        f.dest = Address{"N0ABC"};
        f.source = Address{"N0XYZ", 7};
        f.dest.flag = command;
        f.source.flag = !command;
        f.digis = {Address{"RELAY", 0, true}};
        f.control = control;
        f.pid = -1;
        return f;
    };
    run(Event::connect(0, Address{"N0XYZ", 7}, {Address{"RELAY"}}));
    // 0x73 is UA with the final bit, which completes the call. Data sent before it would have to
    // wait.
    run(Event::heard(1, back(0x73, false)));
    run(Event::send(2, "Hi\r"));
    // 0x21 is RR with N(R) 1, which acknowledges the one line sent as frame 0. It carries no poll,
    // so nothing goes out in answer.
    run(Event::heard(3, back(0x21, false)));
    run(Event::disconnect(4));
    run(Event::heard(5, back(0x73, false)));
    EXPECT_EQ(l.state, LinkState::Disconnected);

    // Command: C on the destination; digipeater's H clear and end bit on it.
    const std::string head = addr("N0XYZ", 0xEE) + addr("N0ABC", 0x60) + addr("RELAY", 0x61);
    const std::string expected =
        bytes({0xC0, 0x00}) + head + bytes({0x3F, 0xC0}) +                      // SABM P
        bytes({0xC0, 0x00}) + head + bytes({0x00, 0xF0}) + "Hi\r" + bytes({0xC0}) +  // I 0 0
        bytes({0xC0, 0x00}) + head + bytes({0x53, 0xC0});                       // DISC P
    EXPECT_EQ(wire, expected);
}

}  // namespace
}  // namespace zolt::ax25
