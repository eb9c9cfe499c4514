// The station as a gate: a TNC on COM1 and a scripted server behind --gate.
#include "tnc/gate_link.h"

#include <gtest/gtest.h>

#include "app/keyboard.h"
#include "lists/table_ops.h"
#include "platform/net_device.h"
#include "tnc/receive.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

struct GateFixture : TncFixture {
    platform::ScriptedSerial* server = nullptr;
    GateFixture() {
        auto port = std::make_unique<platform::ScriptedSerial>();
        server = port.get();
        platform::NetOptions o;
        port->setCodec(std::make_unique<platform::NetCodec>(o, [this] { return ts.clock().wallTime(); }));
        port->setTimeSource([this] { return ts.clock().wallTime(); });
        attachGate(s, std::move(port));
        gateStep(s);  // opens the link as N0ME
        server->feed("# hub\r\n# logresp N0ME verified, server HUB\r\n");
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

}  // namespace
}  // namespace zolt::testing
