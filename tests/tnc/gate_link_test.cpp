// The station as a gate: a TNC on COM1 and a scripted server behind --gate.
#include "tnc/gate_link.h"

#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "lists/status_rows.h"
#include "lists/table_ops.h"
#include "platform/net_device.h"
#include "tnc/receive.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

struct GateFixture : TncFixture {
    platform::ScriptedSerial* server = nullptr;
    explicit GateFixture(GateSettings limits = {}, const char* logresp = "verified") {
        auto port = std::make_unique<platform::ScriptedSerial>();
        server = port.get();
        platform::NetOptions o;
        port->setCodec(std::make_unique<platform::NetCodec>(o, [this] { return ts.clock().wallTime(); }));
        port->setTimeSource([this] { return ts.clock().wallTime(); });
        attachGate(s, std::move(port), limits);
        gateStep(s);  // opens the link as N0ME
        if (!*logresp) return;
        server->feed(std::string("# hub\r\n# logresp N0ME ") + logresp + ", server HUB\r\n");
        gateStep(s);
        server->takeWritten();
    }
    void heard(const std::string& lines) {
        tnc->incoming = lines;
        receivePackets(s);
    }
    int latestLines(const std::string& call) {
        int n = 0;
        for (int i = 1; i <= s.tab.latestCount; ++i)
            if (s.tab.LatestList[i].rfind(call + " ", 0) == 0) ++n;
        return n;
    }
};

TEST(GateLink, AirToServerAndBackOnceEach) {
    GateFixture f;
    f.heard("ZZ1AIR>ZOLT,ZZDIG*:!4903.50N/07201.75W-on the air\r");
    EXPECT_EQ(f.server->takeWritten(), "ZZ1AIR>ZOLT,ZZDIG*,qAR,N0ME:!4903.50N/07201.75W-on the air\r\n");
    // The server echoes it, and another gate's copy comes too: neither is shown again.
    f.server->feed("ZZ1AIR>ZOLT,ZZDIG*,qAR,N0ME:!4903.50N/07201.75W-on the air\r\n"
                   "ZZ1AIR>ZOLT,qAR,ZZ8GT:!4903.50N/07201.75W-on the air\r\n");
    gateStep(f.s);
    EXPECT_EQ(f.s.tnc.loadPackets, 1);
    EXPECT_EQ(f.latestLines("ZZ1AIR"), 1);

    // A message for it from the internet goes to the air in the third-party form, shown once.
    size_t before = f.tnc->writes.size();
    f.server->feed("ZZ2NET>ZOLT,TCPIP*,qAC,HUB::ZZ1AIR   :hello{5\r\n");
    gateStep(f.s);
    EXPECT_EQ(f.latestLines("ZZ2NET"), 1);
    // It listens first, for another gate sending it: nothing yet, then it goes.
    EXPECT_EQ(f.tnc->writes.size(), before);
    f.ts.clock().advance(listenSlot("N0ME"));
    gateStep(f.s);
    std::string sent;
    for (size_t i = before; i < f.tnc->writes.size(); ++i) sent += f.tnc->writes[i].text;
    EXPECT_NE(sent.find("}ZZ2NET>ZOLT,TCPIP,N0ME*::ZZ1AIR   :hello{5\r"), std::string::npos) << sent;
    // Its digipeated copy is the gate's own packet: not back to the server.
    f.heard("N0ME>ZOLT,ZZDIG*:}ZZ2NET>ZOLT,TCPIP,N0ME*::ZZ1AIR   :hello{5\r");
    EXPECT_EQ(f.server->takeWritten(), "");
    EXPECT_NE(gateStateText(f.s).find("GATE verified HUB air>net 1 net>air 1"), std::string::npos)
        << gateStateText(f.s);

    // Y shows the hour's counts by rule and who can be reached.
    f.ts.key("Y");
    keyboardStep(f.s);
    EXPECT_EQ(rtrim(f.ts.row(5)), "Last hour            air>net  net>air");
    EXPECT_EQ(rtrim(f.ts.row(6)), "gated                      1        1");
    EXPECT_NE(f.ts.screen().find("own/echo                   1        2"), std::string::npos) << f.ts.screen();
    EXPECT_NE(f.ts.screen().find("Reachable on the air: ZZ1AIR"), std::string::npos);
}

// The limits to the air come with --gate, beside the server link's own options, which pass on
// as they were; a bad value is named with its range.
TEST(GateLink, LimitsToTheAirAreOptionsOfTheGate) {
    struct Case {
        const char* spec;
        const char* link;  // empty: refused
        double gap;
        int perHour;
        double wait;
        const char* why;
    };
    const Case cases[] = {
        {"net:hub.invalid:14580", "net:hub.invalid:14580", 10, 30, 300, ""},
        {"net:hub.invalid,pass=123,filter=r/1/2/3", "net:hub.invalid,pass=123,filter=r/1/2/3", 10, 30, 300, ""},
        {"net:hub.invalid,interval=30,pass=-1,hourly=5,wait=600", "net:hub.invalid,pass=-1", 30, 5, 600, ""},
        {"net:hub.invalid,hourly=0", "net:hub.invalid", 10, 0, 300, ""},
        {"net:hub.invalid,interval=3600,hourly=3600,wait=30", "net:hub.invalid", 3600, 3600, 30, ""},
        {"net:hub.invalid,interval=0", "", 0, 0, 0,
         "interval=0: the seconds between two packets to the air must be a whole number from 1 to 3600"},
        {"net:hub.invalid,interval=", "", 0, 0, 0, "interval=: the seconds"},
        {"net:hub.invalid,interval", "", 0, 0, 0, "interval: the seconds"},
        {"net:hub.invalid,interval=2.5", "", 0, 0, 0, "interval=2.5: the seconds"},
        {"net:hub.invalid,hourly=-1", "", 0, 0, 0, "hourly=-1: the packets to the air in an hour (0: none) must be"},
        {"net:hub.invalid,hourly=99999", "", 0, 0, 0, "hourly=99999: the packets"},
        {"net:hub.invalid,wait=29", "", 0, 0, 0, "wait=29: the seconds a packet may wait for the air must be a whole number from 30 to 3600"},
    };
    for (const Case& c : cases) {
        GateSettings limits;
        std::string link, why;
        bool ok = splitGateSpec(c.spec, link, limits, why);
        EXPECT_EQ(ok, *c.link != '\0') << c.spec;
        if (!ok) {
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.spec << ": " << why;
            continue;
        }
        EXPECT_EQ(link, c.link) << c.spec;
        EXPECT_EQ(limits.airGap, c.gap) << c.spec;
        EXPECT_EQ(limits.airPerHour, c.perHour) << c.spec;
        EXPECT_EQ(limits.maxWait, c.wait) << c.spec;
    }
    // The server link still refuses what is not its own, and a gate's link is a server link.
    GateSettings limits;
    std::string why;
    EXPECT_EQ(makeGatePort("net:hub.invalid,intervall=5", limits, why), nullptr);
    EXPECT_NE(why.find("unknown option \"intervall\""), std::string::npos) << why;
    EXPECT_EQ(makeGatePort("tcp:hub.invalid:1,interval=5", limits, why), nullptr);
    EXPECT_NE(why.find("server link"), std::string::npos) << why;
}

// With hourly=1 the second message from the internet waits until it is dropped, and the gate
// screen says what the limits are.
TEST(GateLink, TheStationsGateKeepsItsLimits) {
    GateSettings limits;
    limits.airGap = 20;
    limits.airPerHour = 1;
    limits.maxWait = 60;
    GateFixture f(limits);
    f.heard("ZZ1AIR>ZOLT:!4903.50N/07201.75W-on the air\r");
    f.server->feed("ZZ2NET>ZOLT,TCPIP*,qAC,HUB::ZZ1AIR   :one{1\r\n"
                   "ZZ2NET>ZOLT,TCPIP*,qAC,HUB::ZZ1AIR   :two{2\r\n");
    gateStep(f.s);
    size_t before = f.tnc->writes.size();
    std::string sent;
    for (int i = 0; i < 90; ++i) {
        f.ts.clock().advance(1);
        gateStep(f.s);
    }
    for (size_t i = before; i < f.tnc->writes.size(); ++i) sent += f.tnc->writes[i].text;
    EXPECT_NE(sent.find(":ZZ1AIR   :one{1\r"), std::string::npos) << sent;
    EXPECT_EQ(sent.find(":ZZ1AIR   :two{2"), std::string::npos) << sent;
    f.ts.key("Y");
    keyboardStep(f.s);
    EXPECT_NE(f.ts.screen().find("waited too long            0        1"), std::string::npos) << f.ts.screen();
    EXPECT_NE(f.ts.screen().find("To the air: one every 20 s, 1 an hour, dropped after waiting 60 s"),
              std::string::npos)
        << f.ts.screen();
}

// Row 1 shows the gate's link for good, left of the TNC's countdowns and clear of the
// banners; a station without a gate keeps its row as it was.
TEST(GateLink, RowOneShowsTheGatesLink) {
    struct Case {
        const char* logresp;  // empty: not logged in yet
        const char* field;
    };
    for (const Case& c : {Case{"", "GATE?"}, Case{"verified", "GATE*"}, Case{"unverified", "GATE-"}}) {
        GateFixture f({}, c.logresp);
        f.s.op.trackedIndex = 1;
        f.s.tm.nextBeaconTime = f.s.now() + 75;
        f.s.tm.nextPosTime = f.s.now() + 150;
        statusRow1(f.s);
        EXPECT_EQ(f.ts.row(1).substr(22, 28), " AUTO-TRACK MODE IS ON " + std::string(c.field)) << c.field;
        EXPECT_EQ(f.ts.row(1).substr(59), " ToGo:B75 P2m        ") << c.field;
    }
    GateFixture down;
    down.server->close();
    statusRow1(down.s);
    EXPECT_EQ(down.ts.row(1).substr(45, 5), "GATE!");

    TncFixture plain;
    statusRow1(plain.s);
    EXPECT_EQ(plain.ts.row(1).substr(40, 19), std::string(19, ' '));
}

}  // namespace
}  // namespace zolt::testing
