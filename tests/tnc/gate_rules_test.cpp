/*
 * Feeds packet lines, each with its time, to a Gate and checks the rule it answers with and the
 * text it passes on. A packet from the air gets its internet line back from the same call, while
 * one from the internet only joins a queue that takeForAir empties later, one packet at a time.
 * The gate is told the time in each call, so hours of limits run without waiting. A message from
 * the internet passes only if its addressee was heard on the air before, so the tests start with
 * such a packet.
 */
#include "tnc/gate_rules.h"

#include <gtest/gtest.h>

namespace zolt::testing {
namespace {

// In seconds. A double this large still holds half seconds exactly, so the time steps below add no
// rounding.
constexpr double T0 = 1.8e9;  // a wall time; the cases count from here
// Only the call is set. With listenFirst at its default a message may be taken in the same second
// it arrives, which play relies on.
const GateSettings kSettings{.call = "ZZ9GT"};

struct Event {
    bool fromNet;
    double at;  // seconds after T0
    std::string line;
};

Event air(double at, std::string line) { return {false, at, std::move(line)}; }
Event net(double at, std::string line) { return {true, at, std::move(line)}; }

// Plays the events into a gate; returns the rule of the last and what it sent on.
std::pair<GateRule, std::string> play(Gate& g, const std::vector<Event>& events) {
    // Stands only if there are no events; otherwise each event overwrites it.
    GateRule r = GateRule::Malformed;
    std::string out;
    for (const Event& e : events) {
        if (e.fromNet) {
            r = g.fromNet(e.line, T0 + e.at);
            // Taken at the event's own time, and replacing the text of the event before, so a
            // refusal at the end shows as an empty text.
            out = g.takeForAir(T0 + e.at);
        } else {
            // Here the gate itself has to clear out: the duplicate case gates its first packet,
            // refuses the second and expects an empty text.
            r = g.fromAir(e.line, T0 + e.at, out);
        }
    }
    return {r, out};
}

// There is no path, so it came without a digipeater. Hearing it makes ZZ1AIR reachable for
// messages from the internet.
const std::string kHeardDirect = "ZZ1AIR>ZOLT:!4903.50N/07201.75W-on the air";
// The addressee is padded with spaces to nine characters. The 7 after the brace is the message
// number, which the addressee's ack7 answers.
const std::string kMsg = "ZZ2NET>ZOLT,TCPIP*,qAC,ZZSRV::ZZ1AIR   :hello there{7";

// Towards the internet the heard path stays and qAR with the gate's call is added. Towards the air
// the server's path is dropped and the packet is wrapped behind a brace, with TCPIP and the gate's
// call as its new path. Limits are tried from both sides: a repeat is refused at 29 s and gated at
// 31 s, and an addressee heard 600 s ago is reachable while one heard 1860 s ago is not.
TEST(GateRules, EachRuleEachWay) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        GateRule want;
        std::string out;
    };
    const std::string pos = "!4903.50N/07201.75W-hi";
    // The NUL case gives its length, 15 (12 for the header and colon, 3 for the text), because a
    // plain literal would end at the NUL.
    const std::vector<Case> cases = {
        // Air to internet.
        {"heard via a digipeater, path kept as heard",
         {air(0, "ZZ1AIR>ZOLT,ZZDIG*,WIDE2-1:" + pos)}, GateRule::Gated,
         "ZZ1AIR>ZOLT,ZZDIG*,WIDE2-1,qAR,ZZ9GT:" + pos},
        {"heard directly", {air(0, "ZZ1AIR>ZOLT:" + pos)}, GateRule::Gated, "ZZ1AIR>ZOLT,qAR,ZZ9GT:" + pos},
        {"TCPIP on the air", {air(0, "ZZ1AIR>ZOLT,TCPIP*:" + pos)}, GateRule::ServerPath, ""},
        {"TCPXX on the air", {air(0, "ZZ1AIR>ZOLT,ZZDIG*,TCPXX:" + pos)}, GateRule::ServerPath, ""},
        {"NOGATE", {air(0, "ZZ1AIR>ZOLT,NOGATE:" + pos)}, GateRule::NoGate, ""},
        {"RFONLY, lower case", {air(0, "ZZ1AIR>ZOLT,rfonly:" + pos)}, GateRule::NoGate, ""},
        {"third-party", {air(0, "ZZ1AIR>ZOLT:}ZZ3XX>ZOLT,TCPIP,ZZ1AIR*:" + pos)}, GateRule::ThirdParty, ""},
        {"nested third-party", {air(0, "ZZ1AIR>ZOLT:}ZZ3XX>ZOLT:}ZZ4XX>ZOLT:" + pos)}, GateRule::ThirdParty, ""},
        {"own packet", {air(0, "ZZ9GT>ZOLT:" + pos)}, GateRule::Own, ""},
        {"own packet, digipeated", {air(0, "zz9gt>ZOLT,ZZDIG*:" + pos)}, GateRule::Own, ""},
        {"own gated packet heard back",
         {air(0, "ZZ9GT>ZOLT,ZZDIG*:}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hi{1")}, GateRule::Own, ""},
        {"same packet again within 30 s, other path",
         {air(0, "ZZ1AIR>ZOLT:" + pos), air(29, "ZZ1AIR>ZOLT,ZZDIG*:" + pos)}, GateRule::Duplicate, ""},
        {"same packet again after 30 s",
         {air(0, "ZZ1AIR>ZOLT:" + pos), air(31, "ZZ1AIR>ZOLT:" + pos)}, GateRule::Gated,
         "ZZ1AIR>ZOLT,qAR,ZZ9GT:" + pos},
        {"same text, other destination", {air(0, "ZZ1AIR>ZOLT:" + pos), air(1, "ZZ1AIR>APZZZZ:" + pos)},
         GateRule::Gated, "ZZ1AIR>APZZZZ,qAR,ZZ9GT:" + pos},
        {"a not-gated packet does not make a duplicate",
         {air(0, "ZZ1AIR>ZOLT,NOGATE:" + pos), air(1, "ZZ1AIR>ZOLT:" + pos)}, GateRule::Gated,
         "ZZ1AIR>ZOLT,qAR,ZZ9GT:" + pos},
        {"a line end inside", {air(0, "ZZ1AIR>ZOLT:one\rZZ5XX>ZOLT:two")}, GateRule::BadBytes, ""},
        {"a NUL inside", {air(0, std::string("ZZ1AIR>ZOLT:a\0b", 15))}, GateRule::BadBytes, ""},
        {"too long for a server line", {air(0, "ZZ1AIR>ZOLT:" + std::string(500, 'x'))}, GateRule::BadBytes, ""},
        {"no header", {air(0, "just noise on the line")}, GateRule::Malformed, ""},
        {"empty path element", {air(0, "ZZ1AIR>ZOLT,,ZZDIG:" + pos)}, GateRule::Malformed, ""},

        // Internet to air.
        {"message to a station heard directly",
         {air(0, kHeardDirect), net(600, kMsg)}, GateRule::Gated,
         "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7"},
        {"message in the station's own form", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*:ZZ1AIR   :hi{2")},
         GateRule::Gated, "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*:ZZ1AIR   :hi{2"},
        {"ack", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :ack7")}, GateRule::Gated,
         "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :ack7"},
        {"reject", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :rej7")}, GateRule::Gated,
         "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :rej7"},
        {"addressee heard through 2 digipeaters",
         {air(0, "ZZ1AIR>ZOLT,ZZDIG,ZZDIH*:" + pos), net(5, kMsg)}, GateRule::Gated,
         "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7"},
        {"addressee heard through 3 digipeaters",
         {air(0, "ZZ1AIR>ZOLT,ZZDIG,ZZDIH,ZZDII*:" + pos), net(5, kMsg)}, GateRule::NotReachable, ""},
        {"addressee heard 31 minutes ago", {air(0, kHeardDirect), net(1860, kMsg)}, GateRule::NotReachable, ""},
        {"addressee never heard", {net(5, kMsg)}, GateRule::NotReachable, ""},
        {"addressee only heard in a TCPIP packet on the air",
         {air(0, "ZZ1AIR>ZOLT,TCPIP*:" + pos), net(5, kMsg)}, GateRule::NotReachable, ""},
        {"addressee heard on the internet since",
         {air(0, kHeardDirect), net(60, "ZZ1AIR>ZOLT,TCPIP*,qAC,ZZSRV:" + pos), net(120, kMsg)},
         GateRule::OnInternet, ""},
        {"addressee gated by another gate meanwhile",
         {air(0, kHeardDirect), net(60, "ZZ1AIR>ZOLT,ZZDIG*,qAR,ZZ8GT:" + pos), net(120, kMsg)},
         GateRule::Gated, "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7"},
        {"a position from the internet", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*:" + pos)},
         GateRule::NotMessage, ""},
        {"a bulletin", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*::BLN1     :news")},
         GateRule::NotReachable, ""},
        {"forged third-party header",
         {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPIP*:}ZZ3XX>ZOLT,TCPIP,ZZ7GT*::ZZ1AIR   :hi")},
         GateRule::ThirdParty, ""},
        {"unverified sender", {air(0, kHeardDirect), net(5, "ZZ2NET>ZOLT,TCPXX*::ZZ1AIR   :hi")},
         GateRule::NoGate, ""},
        {"message to the gate itself", {net(5, "ZZ2NET>ZOLT,TCPIP*::ZZ9GT    :hi")}, GateRule::Own, ""},
        {"from the gate's own call", {air(0, kHeardDirect), net(5, "ZZ9GT>ZOLT,TCPIP*::ZZ1AIR   :hi")},
         GateRule::Own, ""},
        {"server echoes a packet the gate sent it",
         {air(0, "ZZ5AIR>ZOLT::ZZ1AIR   :local{3"), air(1, kHeardDirect),
          net(2, "ZZ5AIR>ZOLT,qAR,ZZ9GT::ZZ1AIR   :local{3")},
         GateRule::Own, ""},
        {"server echoes it with another path",
         {air(0, "ZZ5AIR>ZOLT::ZZ1AIR   :local{3"), air(1, kHeardDirect),
          net(2, "ZZ5AIR>ZOLT,TCPIP*,qAS,ZZSRV::ZZ1AIR   :local{3")},
         GateRule::Own, ""},
        {"a message another gate put on the air first",
         {air(0, kHeardDirect), air(3, "ZZ8GT>ZOLT,ZZDIG*:}ZZ2NET>ZOLT,TCPIP,ZZ8GT*::ZZ1AIR   :hello there{7"),
          net(5, kMsg)},
         GateRule::Duplicate, ""},
        {"the same message twice from the server",
         {air(0, kHeardDirect), net(5, kMsg), net(20, kMsg)}, GateRule::Duplicate, ""},
        {"a control byte from the server", {air(0, kHeardDirect), net(5, kMsg + "\x01")}, GateRule::BadBytes, ""},
    };
    for (const Case& c : cases) {
        // A new gate for each case, or stations and texts from an earlier case would decide the
        // rule of a later one.
        Gate g(kSettings);
        auto [rule, out] = play(g, c.events);
        // Names are compared so that a failure prints the rule in words; the std::string makes it
        // a comparison of text and not of pointers.
        EXPECT_EQ(gateRuleName(rule), std::string(gateRuleName(c.want))) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(GateRules, AirRateLimitsHoldAndDropAfterFiveMinutes) {
    Gate g(kSettings);
    std::string ignore;
    g.fromAir(kHeardDirect, T0, ignore);
    // The texts m0 to m39 all differ, so none is a duplicate. Gated here means accepted into the
    // queue, not yet sent.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(g.fromNet("ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :m" + std::to_string(i), T0 + 1), GateRule::Gated);
    std::vector<double> sentAt;
    // The sends fall at 1, 11, 21 and so on to 291 s, which makes 30. At 301 s the other 10 have
    // waited 300 s and expire. The addressee's packets carry the time in their text so that they
    // differ from each other.
    for (double t = 1; t <= 400; t += 0.5) {
        // The addressee keeps talking so it stays reachable.
        if (static_cast<int>(t) % 60 == 0) g.fromAir(kHeardDirect + std::to_string(t), T0 + t, ignore);
        if (!g.takeForAir(T0 + t).empty()) sentAt.push_back(t);
    }
    // One at once, then one every 10 s until the rest have waited 5 minutes.
    ASSERT_EQ(sentAt.size(), 30u);
    for (size_t i = 1; i < sentAt.size(); ++i) EXPECT_GE(sentAt[i] - sentAt[i - 1], 10);
    EXPECT_EQ(g.waiting(), 0u);
    // fromNet answered Gated 40 times, yet 30 are counted: the count towards the air goes by
    // packets taken, and those that expired are counted under their own rule.
    EXPECT_EQ(g.lastHour(Gate::Way::ToAir, GateRule::Gated, T0 + 400), 30u);
    EXPECT_EQ(g.lastHour(Gate::Way::ToAir, GateRule::Expired, T0 + 400), 10u);

    // The hourly cap: 30 more sent 10 s apart within the hour leave the 31st waiting.
    Gate h(kSettings);
    int sent = 0;
    for (int i = 0; i < 31; ++i) {
        // Steps of 11 s stay clear of the 10 s spacing, so only the hourly cap can hold the last
        // message back. It arrives at 330 s.
        double t = i * 11.0;
        h.fromAir(kHeardDirect + std::to_string(i), T0 + t, ignore);
        h.fromNet("ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :n" + std::to_string(i), T0 + t);
        if (!h.takeForAir(T0 + t).empty()) ++sent;
    }
    EXPECT_EQ(sent, 30);
    EXPECT_EQ(h.waiting(), 1u);
    // The first send, at 0 s, is still less than an hour old, and the message from 330 s has by
    // now waited far beyond five minutes.
    EXPECT_EQ(h.takeForAir(T0 + 3599), "");
    // The hour before 4100 s begins at 500 s, after the last send at 291 s, so the count is back
    // to zero.
    EXPECT_EQ(g.lastHour(Gate::Way::ToAir, GateRule::Gated, T0 + 4100), 0u);
}

TEST(GateRules, SendersPositionFollowsItsFirstMessageOnly) {
    Gate g(kSettings);
    std::string ignore;
    const std::string where = "ZZ2NET>ZOLT,TCPIP*,qAC,ZZSRV:=4903.50N/07201.75W-far away";
    g.fromAir(kHeardDirect, T0, ignore);
    // A position from the internet is not gated by itself, but the gate remembers it for a later
    // message from the same sender.
    g.fromNet(where, T0 + 1);
    ASSERT_EQ(g.fromNet(kMsg, T0 + 2), GateRule::Gated);
    EXPECT_EQ(g.takeForAir(T0 + 2), "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7");
    // The position waits for the 10 s spacing after the message taken at 2 s.
    EXPECT_EQ(g.takeForAir(T0 + 12), "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*:=4903.50N/07201.75W-far away");
    // The added character keeps this from being a repeat of the packet heard 20 s before, inside
    // the 30 s for duplicates.
    g.fromAir(kHeardDirect + "!", T0 + 20, ignore);
    ASSERT_EQ(g.fromNet("ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :again{8", T0 + 40), GateRule::Gated);
    EXPECT_EQ(g.takeForAir(T0 + 40), "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :again{8");
    // The last send was 20 s ago, so spacing cannot be the reason for the empty text: no second
    // position was queued.
    EXPECT_EQ(g.takeForAir(T0 + 60), "");
    // An ack brings no position.
    Gate h(kSettings);
    h.fromAir(kHeardDirect, T0, ignore);
    h.fromNet(where, T0 + 1);
    ASSERT_EQ(h.fromNet("ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :ack3", T0 + 2), GateRule::Gated);
    EXPECT_EQ(h.takeForAir(T0 + 2), "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :ack3");
    EXPECT_EQ(h.waiting(), 0u);
    // ZZ2NET is not listed, as it was known only from the internet.
    EXPECT_EQ(g.reachable(T0 + 60), std::vector<std::string>{"ZZ1AIR"});
}

// Two gates hear the addressee and get the message: each listens first, and the one that
// hears the other's copy, or the addressee's ack, leaves it (and the position behind it).
TEST(GateRules, ListensFirstAndLeavesWhatAnotherGateSent) {
    GateSettings listening = kSettings;
    // The message arrives at 1 s and is held back, so what is heard at 2 s can still withdraw it.
    listening.listenFirst = 4;
    const std::string where = "ZZ2NET>ZOLT,TCPIP*,qAC,ZZSRV:=4903.50N/07201.75W-far away";
    // This differs from the gate's own copy in the relaying call, ZZ8GT for ZZ9GT, so the match
    // has to look past that part of the inner header.
    const std::string other = "ZZ8GT>ZOLT,ZZDIG*:}ZZ2NET>ZOLT,TCPIP,ZZ8GT*::ZZ1AIR   :hello there{7";
    struct Case {
        const char* name;
        std::vector<Event> heard;  // on the air at 2 s, while it listens
        std::vector<std::string> sent;
        // A withdrawn message takes the position queued behind it along, which counts 2. If only
        // the position was heard elsewhere, the message still goes out and the count is 1.
        uint64_t left;             // counted "on air already"
    };
    const std::vector<Case> cases = {
        {"nothing heard", {},
         {"}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7", "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*:=4903.50N/07201.75W-far away"}, 0},
        {"another gate's copy", {air(2, other)}, {}, 2},
        {"another gate's copy, digipeated", {air(2, "ZZ8GT>ZOLT,ZZDIG*:}ZZ2NET>ZOLT,TCPIP,ZZ8GT*::ZZ1AIR   :hello there{7")}, {}, 2},
        {"the addressee's ack", {air(2, "ZZ1AIR>ZOLT,ZZDIG*::ZZ2NET   :ack7")}, {}, 2},
        {"an ack of another number", {air(2, "ZZ1AIR>ZOLT::ZZ2NET   :ack6")},
         {"}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7", "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*:=4903.50N/07201.75W-far away"}, 0},
        {"another gate's copy of another message",
         {air(2, "ZZ8GT>ZOLT:}ZZ2NET>ZOLT,TCPIP,ZZ8GT*::ZZ1AIR   :other{8")},
         {"}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7", "}ZZ2NET>ZOLT,TCPIP,ZZ9GT*:=4903.50N/07201.75W-far away"}, 0},
        {"only the position went out elsewhere",
         {air(2, "ZZ8GT>ZOLT:}ZZ2NET>ZOLT,TCPIP,ZZ8GT*:=4903.50N/07201.75W-far away")},
         {"}ZZ2NET>ZOLT,TCPIP,ZZ9GT*::ZZ1AIR   :hello there{7"}, 1},
    };
    for (const Case& c : cases) {
        Gate g(listening);
        std::string out;
        g.fromAir(kHeardDirect, T0, out);
        g.fromNet(where, T0);
        ASSERT_EQ(g.fromNet(kMsg, T0 + 1), GateRule::Gated) << c.name;
        EXPECT_EQ(g.takeForAir(T0 + 1), "") << c.name;
        for (const Event& e : c.heard) g.fromAir(e.line, T0 + e.at, out);
        std::vector<std::string> sent;
        // Runs long enough for the message and, 10 s or more behind it, the position.
        for (double t = 3; t < 60; t += 0.5)
            if (std::string s = g.takeForAir(T0 + t); !s.empty()) sent.push_back(s);
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(g.lastHour(Gate::Way::ToAir, GateRule::OnAirAlready, T0 + 60), c.left) << c.name;
    }

    // The server's copy after the other gate's is not gated again.
    Gate g(listening);
    std::string out;
    g.fromAir(kHeardDirect, T0, out);
    // ThirdParty keeps the packet off the internet, but the gate still remembers the message
    // inside it, which makes the server's copy a duplicate.
    EXPECT_EQ(g.fromAir(other, T0 + 1, out), GateRule::ThirdParty);
    EXPECT_EQ(g.fromNet(kMsg, T0 + 2), GateRule::Duplicate);
    // Listening slots differ between gates and stay in 2..10 s.
    EXPECT_NE(listenSlot("N5GGG"), listenSlot("N6HHH"));
    // The slot depends on the call without regard to case, so the spelling in the configuration
    // does not shift it.
    EXPECT_EQ(listenSlot("n5ggg"), listenSlot("N5GGG"));
    // A call of one letter and an empty one must land in the range too.
    for (const char* call : {"ZZ9GT", "ZZ8GT", "N5GGG", "A", ""}) {
        EXPECT_GE(listenSlot(call), 2) << call;
        EXPECT_LE(listenSlot(call), 10) << call;
    }
}

}  // namespace
}  // namespace zolt::testing
