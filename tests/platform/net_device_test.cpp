/*
 * Checks the network device in memory, with scripted server text and clocks held in plain
 * variables. Option strings are parsed first; then a NetCodec is driven through Link, which feeds
 * it station text on one side and server text on the other and collects what comes out of each. A
 * session runs in a set order: open, station set-up, server banner, log-in line, server's answer,
 * then packets. Tests drain the output buffers between steps so that a check sees just what was
 * added since the last drain. The final test puts the codec on a ScriptedSerial port to time the
 * reconnects.
 */
#include "platform/net_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/server_lines.h"
#include "platform/version.h"

namespace zolt::platform {
namespace {

// Parts left out of the text take defaults: port 14580, call NOCALL, empty pass code and filter.
// Brackets come off an IPv6 host, whose own colons would otherwise be confused with the one before
// the port. The call is upper-cased, so n0zzz-3 is expected as N0ZZZ-3.
TEST(NetDevice, Options) {
    struct Case {
        const char* text;
        const char* host;
        const char* port;
        const char* pass;
        const char* filter;
        const char* call;
    } good[] = {
        {"hub.example.net", "hub.example.net", "14580", "", "", "NOCALL"},
        {"127.0.0.1:2345,pass=-1", "127.0.0.1", "2345", "-1", "", "NOCALL"},
        {"[::1]:14580,filter=r/38/-76/50,call=n0zzz-3", "::1", "14580", "", "r/38/-76/50",
         "N0ZZZ-3"},
        {"[::1],pass=12345", "::1", "14580", "12345", "", "NOCALL"},
    };
    for (const auto& c : good) {
        NetOptions o;
        std::string why;
        ASSERT_TRUE(parseNetOptions(c.text, o, why)) << c.text << ": " << why;
        EXPECT_EQ(o.host, c.host) << c.text;
        EXPECT_EQ(o.port, c.port) << c.text;
        EXPECT_EQ(o.pass, c.pass) << c.text;
        EXPECT_EQ(o.filter, c.filter) << c.text;
        EXPECT_EQ(o.call, c.call) << c.text;
    }
    // The port must be a number no greater than 65535, so 70000 fails, and the pass code must be
    // numeric to its end, so 12x fails. A refusal must also leave a reason in why.
    for (const char* bad : {"", ":14580", "hub:", "hub:port", "hub:70000", "hub,pass=abc",
                            "hub,pass=12x", "hub,color=red", "hub,call=", "[::1", "[::1]x"}) {
        NetOptions o;
        std::string why;
        EXPECT_FALSE(parseNetOptions(bad, o, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    std::string why;
    auto dev = makeSerialDevice("net:127.0.0.1:2345,pass=31337", why);
    ASSERT_NE(dev, nullptr) << why;
    // The pass code is a secret: the port's name never holds it.
    EXPECT_EQ(dev->name(), "net:127.0.0.1:2345");
    EXPECT_NE(netLink(*dev), nullptr);
}

// A codec on a settable clock with the station's usual set-up done.
struct Link {
    // The codec's clock callback captures this and reads t, so a Link has to stay where it was
    // built: in a copied or moved one the callback would still point at the old object.
    double t = 100;
    NetCodec codec;
    LinkCodec::Out out;
    explicit Link(NetOptions o = {}) : codec(std::move(o), [this] { return t; }) {}
    void open() { codec.opened(out); }
    void host(const std::string& text) { codec.fromProgram(text, out); }
    void server(const std::string& text) { codec.fromDevice(text, out); }
    // Changing t triggers nothing by itself; time-outs show up in out.fail once poll has run at
    // the new time.
    void at(double when) {
        t = when;
        codec.poll(out);
    }
    // Reading empties the buffer, so a second call with nothing sent in between returns an empty
    // string. Several tests call this just to discard earlier output.
    std::string toServer() { return std::exchange(out.toDevice, {}); }
    std::string toStation() { return std::exchange(out.toProgram, {}); }
    // The station's TNC set-up as it sends it.
    void setUp(const std::string& call) {
        // Control-C puts the TNC in command mode so that the lines after it are taken as commands.
        // The closing conv switches to converse mode, where later host() text is sent as packets.
        host("\x03");
        for (const char* cmd : {"EXP on", "MON ON", "Echo off", "UN ZOLT VIA RELAY,WIDE"})
            host(std::string(cmd) + "\r");
        host("MYCALL " + call + "\r");
        host("MYA RELAY\r");
        host("conv\r");
    }
};

TEST(NetDevice, LogsInAfterTheBannerWithTheComputedCode) {
    Link l;
    l.open();
    l.setUp("N0ZZZ-9");
    EXPECT_EQ(l.toServer(), "") << "nothing before the banner";
    l.codec.setDefaultFilter("r/38.98/-76.48/100");
    l.server("# testhub 1.0\r\n");
    // The code is computed from the call without its suffix, N0ZZZ, while the log-in names the
    // full N0ZZZ-9. The default filter has to be set before the banner arrives to be part of this
    // line.
    EXPECT_EQ(l.toServer(), loginLine("N0ZZZ-9", std::to_string(passCode("N0ZZZ")),
                                      programVersion(), "r/38.98/-76.48/100"));
    EXPECT_EQ(l.codec.login(), NetCodec::Login::Waiting);
    EXPECT_FALSE(l.codec.proven());
    l.server("# logresp N0ZZZ-9 verified, server TESTHUB\r\n");
    EXPECT_EQ(l.codec.stateText(), "NET verified TESTHUB");
    EXPECT_TRUE(l.codec.proven());
    EXPECT_EQ(l.codec.takeNotice(), "");
}

// The banner may come while the station still sets its TNC up: the log-in waits for MYCALL.
TEST(NetDevice, ABannerBeforeTheCallWaitsForIt) {
    NetOptions o;
    o.pass = "-1";
    Link l(o);
    l.open();
    l.server("# testhub\r\n");
    EXPECT_EQ(l.toServer(), "");
    l.setUp("N0ZZZ");
    EXPECT_EQ(l.toServer(), "user N0ZZZ pass -1 vers ZOLT " + std::string(programVersion()) +
                                "\r\n");
    l.server("# logresp N0ZZZ unverified, server TESTHUB\r\n");
    EXPECT_EQ(l.codec.stateText(), "NET receive-only");
    EXPECT_EQ(l.codec.takeNotice(), "") << "receive-only was asked for";
}

TEST(NetDevice, ServerPacketsBecomeMonitoredLinesAndOwnEchoesGo) {
    Link l;
    l.open();
    l.setUp("N0ZZZ-9");
    l.server("# hub\r\n# logresp N0ZZZ-9 verified, server HUB\r\n");
    l.toStation();
    l.toServer();
    // Of these six lines two reach the station, with CR LF turned into CR. The two from N0ZZZ-9
    // count as echoes, the call being matched in either case, and the server comment and the
    // malformed line are dropped without counting as received.
    l.server(
        "N1ABC-7>ZOLT,WIDE1-1,qAR,N2GATE:!3858.80N/07628.80W-\r\n"
        "# hub 12:00:00 keep-alive\r\n"
        "N0ZZZ-9>ZOLT,TCPIP*,qAC,HUB:>own status\r\n"
        "n0zzz-9>ZOLT,TCPIP*,qAC,HUB:>own again\r\n"
        "not a packet\r\n"
        "N3DEF>ZOLT,TCPIP*,qAC,HUB:>hello\r\n");
    EXPECT_EQ(l.toStation(),
              "N1ABC-7>ZOLT,WIDE1-1,qAR,N2GATE:!3858.80N/07628.80W-\r"
              "N3DEF>ZOLT,TCPIP*,qAC,HUB:>hello\r");
    EXPECT_EQ(l.codec.packetsReceived(), 2u);
    EXPECT_EQ(l.codec.echoesIgnored(), 2u);
    EXPECT_EQ(l.toServer(), "") << "nothing received goes back";
}

TEST(NetDevice, ConverseLinesGoOutAsPacketsOnceVerified) {
    Link l;
    l.open();
    l.setUp("N0ZZZ-9");
    // Sent before the answer: held, then sent once.
    l.host("!3858.80N/07628.80W-\r");
    // The banner releases the log-in line but not the held packet: the first read discards the
    // log-in, and the second must find nothing.
    l.server("# hub\r\n");
    l.toServer();
    EXPECT_EQ(l.toServer(), "");
    l.server("# logresp N0ZZZ-9 verified, server HUB\r\n");
    EXPECT_EQ(l.toServer(), "N0ZZZ-9>ZOLT,TCPIP*:!3858.80N/07628.80W-\r\n");
    l.host("N1ABC    :hello{1\r\r");
    EXPECT_EQ(l.toServer(), "N0ZZZ-9>ZOLT,TCPIP*:N1ABC    :hello{1\r\n") << "empty lines go nowhere";
    EXPECT_EQ(l.codec.packetsSent(), 2u);
    // Back in command mode the TNC answers; "UN" shows the destination and path.
    l.toStation();
    // Echo was turned off during set-up, so the reply holds two prompts and the UNPROTO answer but
    // not the typed command.
    l.host("\x03UN \r");
    EXPECT_EQ(l.toStation(), "\r\ncmd:UNPROTO ZOLT VIA RELAY,WIDE\r\ncmd:");
    // UN changes the destination to SPCL, but the VIA path is not copied into the packet, which
    // still goes out with TCPIP*. K returns to converse mode, so test is sent as data.
    l.host("UN SPCL VIA WIDE2-2\rK\rtest\r");
    EXPECT_EQ(l.toServer(), "N0ZZZ-9>SPCL,TCPIP*:test\r\n");
}

TEST(NetDevice, AnUnverifiedLinkSendsNothingAndSaysSo) {
    NetOptions o;
    o.pass = "11111";
    Link l(o);
    l.open();
    l.setUp("N0ZZZ");
    l.server("# hub\r\n");
    EXPECT_NE(l.toServer().find("pass 11111"), std::string::npos);
    l.server("# logresp N0ZZZ unverified, server HUB\r\n");
    // The state text is the same as when receive-only was asked for with pass -1; the notice is
    // what tells the operator that a real code was not accepted.
    EXPECT_EQ(l.codec.stateText(), "NET receive-only");
    EXPECT_NE(l.codec.takeNotice().find("did not verify"), std::string::npos);
    l.host(">beacon text\r");
    EXPECT_EQ(l.toServer(), "");
    EXPECT_EQ(l.codec.withheld(), 1u);
    EXPECT_NE(l.codec.takeNotice().find("not sent"), std::string::npos);
}

TEST(NetDevice, SilenceAndMissingAnswersEndTheLink) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        double quietFor;
        const char* why;
    } cases[] = {
        {"no banner", {}, NetCodec::kBannerWait + 1, "no banner from the server"},
        {"no reply", {"# hub\r\n"}, NetCodec::kReplyWait + 1, "no answer to the log-in"},
        {"silent",
         {"# hub\r\n", "# logresp N0ZZZ verified, server HUB\r\n"},
         NetCodec::kSilence + 1,
         "server silent for 60 s"},
    };
    for (const auto& c : cases) {
        Link l;
        l.open();
        l.setUp("N0ZZZ");
        for (const auto& line : c.lines) l.server(line);
        // For a wait of W seconds the two polls fall at W - 1 and W + 1 after the last event, so
        // the limit is checked from both sides.
        l.at(l.t + c.quietFor - 2);
        EXPECT_EQ(l.out.fail, "") << c.name;
        l.at(l.t + 2);
        EXPECT_EQ(l.out.fail, c.why) << c.name;
    }
    // Keep-alives hold the link up.
    Link l;
    l.open();
    l.setUp("N0ZZZ");
    l.server("# hub\r\n# logresp N0ZZZ verified, server HUB\r\n");
    for (int i = 1; i <= 10; ++i) {
        // Each poll runs just before the next keep-alive and so sees 20 s of silence. The loop
        // covers 200 s in all, well past the limit, which holds only if every keep-alive restarts
        // the count.
        l.at(100 + 20 * i);
        l.server("# keep-alive\r\n");
    }
    EXPECT_EQ(l.out.fail, "");
}

TEST(NetDevice, RefusedLogIns) {
    Link l;
    l.open();
    l.setUp("N0ZZZ");
    l.server("# hub\r\n# logresp N0ZZZ refused, server HUB\r\n");
    EXPECT_EQ(l.out.fail, "login refused");
    EXPECT_EQ(l.codec.stateText(), "NET login refused");
    // A server that hangs up instead of answering has refused as well.
    Link m;
    m.open();
    m.setUp("N0ZZZ");
    m.server("# hub\r\n");
    m.codec.closed();
    EXPECT_EQ(m.codec.stateText(), "NET login refused");
}

TEST(NetDevice, FilterChangesAtRunTime) {
    Link l;
    l.open();
    l.setUp("N0ZZZ");
    l.codec.setDefaultFilter("r/1.00/2.00/50");
    l.server("# hub\r\n# logresp N0ZZZ verified, server HUB\r\n");
    l.toServer();
    unsigned before = l.codec.stateChanges();
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the F of FILTER would join it and make 0x3F instead of control-C.
    l.host("\x03" "FILTER r/1.00/2.00/300\rconv\r");
    EXPECT_EQ(l.toServer(), "#filter r/1.00/2.00/300\r\n");
    EXPECT_GT(l.codec.stateChanges(), before);
    EXPECT_EQ(l.codec.takeNotice(), "NET filter r/1.00/2.00/300");
    // The operator's filter outlasts the station's default and goes into the next log-in.
    l.codec.setDefaultFilter("r/5.00/5.00/50");
    // A second session without another setUp: the call from the first one is still known, so the
    // banner alone brings out the log-in.
    l.open();
    l.server("# hub\r\n");
    EXPECT_NE(l.toServer().find("filter r/1.00/2.00/300"), std::string::npos);
}

// On a port: a server that refuses every log-in is one outage, reported once, with the
// growing delays; the first log-in that works is one restore.
TEST(NetDevice, RefusalsAreOneOutageWithGrowingDelays) {
    double t = 1000;
    ScriptedSerial port;
    port.setTimeSource([&t] { return t; });
    std::vector<std::string> errors;
    port.onError = [&errors](const std::string& why) { errors.push_back(why); };
    NetOptions o;
    // The call comes from the options here, so the log-in need not wait for a MYCALL from the
    // station.
    o.call = "N0ZZZ";
    port.setCodec(std::make_unique<NetCodec>(o, [&t] { return t; }));
    ASSERT_TRUE(port.open(9600));
    std::vector<double> tries;
    for (int round = 0; round < 6; ++round) {
        tries.push_back(t);
        port.feed("# hub\r\n# logresp N0ZZZ refused, server HUB\r\n");
        port.waiting();
        ASSERT_EQ(port.link(), SerialPort::Link::Down);
        int opens = port.opens;
        // Steps of 0.25 s are exact in binary, so the gaps can be compared for equality below. The
        // limit of 400 steps, 100 s, ends the loop if the port never reopens.
        for (int i = 0; i < 400 && port.opens == opens; ++i) {
            t += 0.25;
            port.waiting();
        }
    }
    // Six refusals give five gaps, doubling from 1 s to 16 s. Reopening the port does not count as
    // a restore, or the delay would start again at 1 s and each refusal would be reported anew.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(port.restores(), 0u);
    std::vector<double> gaps;
    for (size_t i = 1; i < tries.size(); ++i) gaps.push_back(tries[i] - tries[i - 1]);
    EXPECT_EQ(gaps, (std::vector<double>{1, 2, 4, 8, 16}));
    port.feed("# hub\r\n# logresp N0ZZZ verified, server HUB\r\n");
    port.waiting();
    EXPECT_EQ(port.link(), SerialPort::Link::Up);
    EXPECT_EQ(port.restores(), 1u);
}

}  // namespace
}  // namespace zolt::platform
