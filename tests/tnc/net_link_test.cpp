// The station on a server link (net:) instead of a TNC: no TNC pacing, the log-in state on
// row 1, and the U command changing the server's filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/text.h"
#include "lists/status_rows.h"
#include "platform/net_device.h"
#include "platform/serial.h"
#include "platform/version.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

// A station "N0ME" whose COM1 is a scripted server behind a net: link on the test clock.
struct NetFixture {
    TestStation ts;
    Station& s = ts.st();
    platform::ScriptedSerial& port = ts.com1();
    platform::NetCodec* net = nullptr;

    explicit NetFixture(const std::string& pass = "") {
        platform::NetOptions o;
        o.pass = pass;
        auto codec = std::make_unique<platform::NetCodec>(o, [this] { return ts.clock().wallTime(); });
        net = codec.get();
        port.setCodec(std::move(codec));
        port.setTimeSource([this] { return ts.clock().wallTime(); });
        s.cfg.tncPresent = true;
        s.cfg.myCall = "N0ME     ";
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000Home", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
        s.op.viewRange = 64;
        openPorts(s);
    }
    void server(const std::string& lines) {
        port.feed(lines);
        port.waiting();
    }
};

TEST(NetLink, LogsInWithTheFilterAroundTheStation) {
    NetFixture f;
    f.server("# hub\r\n");
    EXPECT_EQ(f.port.takeWritten(),
              "user N0ME pass " + std::to_string(platform::passCode("N0ME")) + " vers ZOLT " +
                  platform::programVersion() + " filter r/38.98/-76.48/103\r\n");
}

// A TNC needs 0.2 s before each transmission; a server does not, so 25 acknowledgements
// take no time at all and no GATE warning is drawn.
TEST(NetLink, TransmissionsPayNoTncWaits) {
    NetFixture f;
    f.s.cfg.unprotoPath = "RELAY,GATE";
    f.server("# hub\r\n# logresp N0ME verified, server HUB\r\n");
    f.port.takeWritten();
    double t0 = f.s.now();
    for (int i = 0; i < 25; ++i) transmitText(f.s, "N1ABC    :ack" + std::to_string(i % 10));
    EXPECT_LT(f.s.now() - t0, 0.01);
    std::string sent = f.port.takeWritten();
    EXPECT_EQ(sent.substr(0, 36), "N0ME>ZOLT,TCPIP*:N1ABC    :ack0\r\nN0M");
    size_t packets = 0;
    for (size_t at = sent.find("\r\n"); at != std::string::npos; at = sent.find("\r\n", at + 1))
        ++packets;
    EXPECT_EQ(packets, 25u);
    EXPECT_EQ(f.ts.row(10).find("GATE"), std::string::npos);
}

TEST(NetLink, RowOneShowsTheLogIn) {
    struct Case {
        const char* pass;
        const char* reply;
        const char* row;
    } cases[] = {
        {"", "# logresp N0ME verified, server HUB", " NET verified HUB    "},
        {"-1", "# logresp N0ME unverified, server HUB", " NET receive-only    "},
        {"7", "# logresp N0ME unverified, server HUB", " NET receive-only    "},
    };
    for (const auto& c : cases) {
        NetFixture f(c.pass);
        f.server("# hub\r\n" + std::string(c.reply) + "\r\n");
        statusRow1(f.s);
        EXPECT_EQ(f.ts.row(1).substr(59, 21), c.row) << c.reply;
    }
    // A verified link gives the row back to the countdowns after a while.
    NetFixture f;
    f.server("# hub\r\n# logresp N0ME verified, server HUB\r\n");
    f.ts.clock().advance(20);
    statusRow1(f.s);
    EXPECT_EQ(f.ts.row(1).substr(59, 6), " ToGo:");
}

TEST(NetLink, UChangesTheFilter) {
    NetFixture f;
    f.server("# hub\r\n# logresp N0ME verified, server HUB\r\n");
    f.port.takeWritten();
    f.ts.type("r/40/-75/300\r");
    changeUnprotoPath(f.s);
    EXPECT_EQ(f.port.takeWritten(), "#filter r/40/-75/300\r\n");
    EXPECT_EQ(f.net->filter(), "r/40/-75/300");
}

}  // namespace
}  // namespace zolt::testing
