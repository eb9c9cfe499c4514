/*
 * Drives a packet hub in memory: client lines go in through line, network packets through feed,
 * and what the hub sends is gathered by client number. The tests follow a packet through the pass
 * code, the source check, the server mark, the duplicate window and the range filter to the
 * clients that get it. Delivery tests log their clients in first and take the replies off the
 * buffers, so that later comparisons see packets alone. The last test covers captures, whose lines
 * become packets with offsets in seconds.
 */
#include "netsim/hub.h"

#include "netsim/capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/server_lines.h"

namespace zolt::netsim {
namespace {

TEST(NetsimHub, FindsPositionsWhereverTheyStand) {
    struct Case {
        const char* info;
        bool found;
        double lat, lon;
    } cases[] = {
        {"!3858.80N/07628.80W-", true, 38.98, -76.48},
        {"@201200z3858.80N/07628.80W_090/005", true, 38.98, -76.48},
        {";OBJ1     *201200z3351.00S\\15112.00E#", true, -33.85, 151.2},
        {">status only", false, 0, 0},
        {"!9958.80N/07628.80W-", false, 0, 0},  // no such latitude
        {"!3858.80N/0762", false, 0, 0},
    };
    for (const auto& c : cases) {
        double lat = 0, lon = 0;
        EXPECT_EQ(findPosition(c.info, lat, lon), c.found) << c.info;
        if (!c.found) continue;
        EXPECT_NEAR(lat, c.lat, 1e-6) << c.info;
        EXPECT_NEAR(lon, c.lon, 1e-6) << c.info;
    }
    // Only the first and last terms survive: b/ is no range, r/bad has no numbers and a radius of
    // -5 is refused. A degree of latitude is about 111.2 km.
    auto terms = rangeTerms("r/38.98/-76.48/100 b/N1ABC r/bad r/1/2/-5 r/-10/20/5");
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_DOUBLE_EQ(terms[1].lat, -10);
    EXPECT_NEAR(distanceKm(38.98, -76.48, 39.98, -76.48), 111.2, 0.1);
}

// Three clients as the stations use them; what each is sent, by client.
struct Fixture {
    Hub hub{"TESTHUB"};
    std::map<int, std::string> got;
    std::vector<std::string> log;
    // The callbacks hold this fixture's address, so a copied or moved fixture would still write to
    // the old one.
    Fixture() {
        hub.send = [this](int id, const std::string& t) { got[id] += t; };
        hub.log = [this](const std::string& t) { log.push_back(t); };
    }
    void logIn(int id, const std::string& call, const std::string& code,
               const std::string& filter = "") {
        hub.connected(id);
        hub.line(id, "user " + call + " pass " + code + " vers ZOLT 6.0.0" +
                         (filter.empty() ? "" : " filter " + filter));
    }
    // Empties the buffer as it reads it, so the next call shows only what was sent since. A client
    // that was sent nothing gives an empty string.
    std::string take(int id) { return std::exchange(got[id], {}); }
};

TEST(NetsimHub, LogInsAreVerifiedByTheirPassCode) {
    Fixture f;
    // The code belongs to the call in capitals without its suffix, so n0zzz-9 logs in with the
    // code of N0ZZZ. Flipping the lowest bit gives client 3 a code that is wrong by one.
    f.logIn(1, "n0zzz-9", std::to_string(platform::passCode("N0ZZZ")));
    f.logIn(2, "N1ABC", "-1");
    f.logIn(3, "N2DEF", std::to_string(platform::passCode("N2DEF") ^ 1));
    EXPECT_EQ(f.take(1), "# logresp N0ZZZ-9 verified, server TESTHUB\r\n");
    EXPECT_EQ(f.take(2), "# logresp N1ABC unverified, server TESTHUB\r\n");
    EXPECT_EQ(f.take(3), "# logresp N2DEF unverified, server TESTHUB\r\n");
    for (const auto& line : f.log)
        EXPECT_EQ(line.find(std::to_string(platform::passCode("N0ZZZ"))), std::string::npos)
            << "the log shows no pass code: " << line;
}

TEST(NetsimHub, VerifiedPacketsGoToEveryoneWithTheServerMark) {
    Fixture f;
    f.logIn(1, "N0ZZZ-9", std::to_string(platform::passCode("N0ZZZ")));
    f.logIn(2, "N1ABC", "-1");
    f.take(1);
    f.take(2);
    f.hub.line(1, "N0ZZZ-9>ZOLT,TCPIP*:!3858.80N/07628.80W-");
    const std::string marked = "N0ZZZ-9>ZOLT,TCPIP*,qAC,TESTHUB:!3858.80N/07628.80W-\r\n";
    EXPECT_EQ(f.take(2), marked);
    EXPECT_EQ(f.take(1), marked) << "echoed to the sender";
    // A receive-only client's packets and a forged source go nowhere.
    f.hub.line(2, "N1ABC>ZOLT,TCPIP*:>hello");
    f.hub.line(1, "N9XXX>ZOLT,TCPIP*:>forged");
    EXPECT_EQ(f.take(1) + f.take(2), "");
    // Three lines came in from clients but only the accepted one is counted.
    EXPECT_EQ(f.hub.fromClients(), 1u);
}

// A gate's packets from the air are taken as they are, and messages to the stations it
// brought reach it whatever its filter.
TEST(NetsimHub, GatesGetMessagesForTheStationsTheyHeard) {
    Fixture f;
    f.logIn(1, "ZZ9GT", std::to_string(platform::passCode("ZZ9GT")), "r/10/10/50");
    f.logIn(2, "ZZ8GT", std::to_string(platform::passCode("ZZ8GT")), "r/10/10/50");
    f.take(1);
    f.take(2);
    f.hub.line(1, "ZZ1AIR>ZOLT,ZZDIG*,qAR,ZZ9GT:!1000.00N/01000.00E-on the air");
    EXPECT_EQ(f.take(1), "ZZ1AIR>ZOLT,ZZDIG*,qAR,ZZ9GT:!1000.00N/01000.00E-on the air\r\n");
    // The position lies at the centre of both filters, so client 2 gets a copy too, which is
    // discarded here.
    f.take(2);
    // Client 2 is ZZ8GT. The first path names the other gate and the second a call that merely
    // begins with its own, so both are refused. ZZ5AIR then counts as heard by nobody, and the
    // message to it below reaches neither gate.
    f.hub.line(2, "ZZ5AIR>ZOLT,qAR,ZZ9GT:>claims another gate");
    f.hub.line(2, "ZZ5AIR>ZOLT,qAR,ZZ8GTX:>not its call either");
    f.hub.feed("ZZ2NET>ZOLT,TCPIP*,qAC,TESTHUB::ZZ1AIR   :hello{1");
    f.hub.feed("ZZ2NET>ZOLT,TCPIP*,qAC,TESTHUB::ZZ5AIR   :hello{2");
    EXPECT_EQ(f.take(1), "ZZ2NET>ZOLT,TCPIP*,qAC,TESTHUB::ZZ1AIR   :hello{1\r\n");
    EXPECT_EQ(f.take(2), "");
    EXPECT_EQ(f.hub.fromClients(), 1u);
}

// The copies two gates bring of one packet from the air: the first goes on, the second is
// dropped while the window lasts, whatever its path; a fed packet is never held back.
TEST(NetsimHub, DuplicatesWithinTheWindowAreDropped) {
    Fixture f;
    double t = 100;
    f.hub.now = [&t] { return t; };
    f.hub.dupeWindow = 30;
    f.logIn(1, "ZZ9GT", std::to_string(platform::passCode("ZZ9GT")));
    f.logIn(2, "ZZ8GT", std::to_string(platform::passCode("ZZ8GT")));
    f.logIn(3, "ZZ2NET", std::to_string(platform::passCode("ZZ2NET")));
    for (int id : {1, 2, 3}) f.take(id);
    f.hub.line(1, "ZZ1AIR>ZOLT,qAR,ZZ9GT::ZZ2NET   :ack1");
    t = 101;
    f.hub.line(2, "ZZ1AIR>ZOLT,ZZDIG*,qAR,ZZ8GT::ZZ2NET   :ack1");
    EXPECT_EQ(f.take(3), "ZZ1AIR>ZOLT,qAR,ZZ9GT::ZZ2NET   :ack1\r\n");
    EXPECT_EQ(f.log.back(), "client 2 duplicate: dropped");
    // Another destination or text is another packet; the window ends.
    f.hub.line(2, "ZZ1AIR>APZZZZ,qAR,ZZ8GT::ZZ2NET   :ack1");
    f.hub.line(3, "ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :hi{2");
    // The packet first went through at 101, so 30.5 seconds have passed and the window of 30 is
    // over. The fed copy that follows at the same moment still goes out.
    t = 131.5;
    f.hub.line(3, "ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :hi{2");
    f.hub.feed("ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :hi{2");
    EXPECT_EQ(f.take(3),
              "ZZ1AIR>APZZZZ,qAR,ZZ8GT::ZZ2NET   :ack1\r\n"
              "ZZ2NET>ZOLT,TCPIP*,qAC,TESTHUB::ZZ1AIR   :hi{2\r\n"
              "ZZ2NET>ZOLT,TCPIP*,qAC,TESTHUB::ZZ1AIR   :hi{2\r\n"
              "ZZ2NET>ZOLT,TCPIP*::ZZ1AIR   :hi{2\r\n");
    // The four are the first ack, the one to another destination and both sendings of hi; the
    // dropped duplicate and the fed packet are not counted.
    EXPECT_EQ(f.hub.fromClients(), 4u);
}

TEST(NetsimHub, RangeFiltersAndTheirChange) {
    Fixture f;
    f.logIn(1, "N0ZZZ", "-1", "r/38.98/-76.48/50");
    f.take(1);
    f.hub.feed("N1NEAR>ZOLT,qAR,GW:!3900.00N/07630.00W-");
    f.hub.feed("N2FAR>ZOLT,qAR,GW:!4200.00N/07100.00W-");
    // A status carries no position, so the station's last known one decides. The message to N0ZZZ
    // passes although its sender is far outside the 50 km.
    f.hub.feed("N1NEAR>ZOLT,qAR,GW:>status of a near station");
    f.hub.feed("N2FAR>ZOLT,qAR,GW::N0ZZZ    :for you{1");
    f.hub.feed("N2FAR>ZOLT,qAR,GW:>status of a far one");
    EXPECT_EQ(f.take(1),
              "N1NEAR>ZOLT,qAR,GW:!3900.00N/07630.00W-\r\n"
              "N1NEAR>ZOLT,qAR,GW:>status of a near station\r\n"
              "N2FAR>ZOLT,qAR,GW::N0ZZZ    :for you{1\r\n");
    f.hub.line(1, "#filter r/42/-71/50");
    EXPECT_EQ(f.take(1), "# filter r/42/-71/50 is active\r\n");
    // The position of N2FAR was withheld from this client under the old filter, yet it now lets
    // the status through: the hub remembers positions whether or not it passed them on.
    f.hub.feed("N2FAR>ZOLT,qAR,GW:>status of a far one");
    f.hub.feed("N1NEAR>ZOLT,qAR,GW:>near");
    EXPECT_EQ(f.take(1), "N2FAR>ZOLT,qAR,GW:>status of a far one\r\n");
}

}  // namespace
}  // namespace zolt::netsim

namespace zolt::netsim {
namespace {

TEST(NetsimCapture, SpacingOfTimedAndUntimedLines) {
    auto lines = readCapture(
        "23:59:58 N1ABC>ZOLT,RELAY*:!3858.80N/07628.80W-\r\n"
        "not a packet\n"
        "00:00:03 N2DEF>ZOLT:>after midnight\n"
        "N3GHI>ZOLT:>no time\r"
        "\n"
        "00:00:10 N4JKL>ZOLT:>timed again\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "N1ABC>ZOLT,RELAY*:!3858.80N/07628.80W-");
    std::vector<double> offsets;
    for (const auto& l : lines) offsets.push_back(l.offset);
    // From 23:59:58 to 00:00:03 is 5 seconds across midnight. The line without a time is put one
    // second after the one before it, at 6, and the next is reckoned from the last timed line: 5 +
    // 7 = 12.
    EXPECT_EQ(offsets, (std::vector<double>{0, 5, 6, 12}));
    EXPECT_EQ(gated(lines[0].text, "HUB-GW"), "N1ABC>ZOLT,RELAY*,qAR,HUB-GW:!3858.80N/07628.80W-");
}

}  // namespace
}  // namespace zolt::netsim
