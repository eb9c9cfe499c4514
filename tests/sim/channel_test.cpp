/*
 * Exercises the simulated radio channel through the TNCs attached to it, the way a terminal would:
 * commands and text are written to one TNC, and what the others heard is read back as text. A
 * frame and its connected counterpart arrive at once, but a relayed copy is due only after a delay
 * on the manual clock, so tests advance the clock and then read a TNC or poll the channel. The
 * remaining tests cover the monitor line format, which has to survive being parsed and printed
 * again, the form of calls, and connections between two TNCs.
 */
#include "sim/channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kisstnc/tnc.h"
#include "platform/clock.h"

namespace zolt::tncsim {
namespace {

// The lines of a TNC's output; a frame heard after a prompt starts a line of its own, so the
// empty line that ends the prompt's is left out.
std::vector<std::string> lines(const std::string& out) {
    // Text after the last CR is dropped: "\rA\rcmd:" gives only "A", so a prompt still open at the
    // end does not count as a line.
    std::vector<std::string> v;
    size_t start = 0;
    for (size_t cr; (cr = out.find('\r', start)) != std::string::npos; start = cr + 1)
        if (cr > start) v.push_back(out.substr(start, cr - start));
    return v;
}

// Two TNCs on one channel. The order of the members matters: the channel uses the clock and the
// TNCs use the channel, so each is built after what it needs and destroyed before it.
struct Pair {
    platform::ManualClock clock{1'800'000'000};
    Channel ch{&clock};
    Tnc sender{ch, "KB3XYZ"};
    Tnc listener{ch, "N0CALL"};
    Pair(bool digis = true) {
        if (digis) ch.addStandardDigipeaters();
        for (Tnc* t : {&sender, &listener}) {
            // Ctrl-C comes first so that the rest is taken as commands. With DIGI off neither TNC
            // relays, which leaves that to the channel's digipeaters, and the read throws the
            // replies away.
            t->write(
                "\x03"
                "Echo off\rAUTOLF off\rDIGI off\r");
            t->read();
        }
    }
    // Needs the sender in command mode and leaves it there: UN sets the destination and path, conv
    // makes the next line a frame, and the closing Ctrl-C returns to commands so that send can be
    // called again.
    void send(const std::string& path, const std::string& info) {
        sender.write("UN ZOLT" + (path.empty() ? "" : " VIA " + path) + "\rconv\r" + info +
                     "\r\x03");
        sender.read();
    }
};

TEST(ChannelDigipeating, RelaysThroughAliasesAndCallsMarkingTheLastRelayer) {
    struct Case {
        std::string path;
        std::vector<std::string> heard;  // by the other TNC, TNC-2 form
        // The same frames in the AEA form, with the path before the destination; empty skips that
        // round.
        std::vector<std::string> aea;
    } cases[] = {
        {"", {"KB3XYZ>ZOLT:hi"}, {"KB3XYZ>ZOLT:hi"}},
        {"RELAY",
         {"KB3XYZ>ZOLT,RELAY:hi", "KB3XYZ>ZOLT,RELAY*:hi"},
         {"KB3XYZ>RELAY>ZOLT:hi", "KB3XYZ>RELAY*>ZOLT:hi"}},
        {"RELAY,WIDE",
         {"KB3XYZ>ZOLT,RELAY,WIDE:hi", "KB3XYZ>ZOLT,RELAY*,WIDE:hi", "KB3XYZ>ZOLT,RELAY,WIDE*:hi"},
         {"KB3XYZ>RELAY>WIDE>ZOLT:hi", "KB3XYZ>RELAY*>WIDE>ZOLT:hi", "KB3XYZ>RELAY>WIDE*>ZOLT:hi"}},
        // By call: only that digipeater relays; an unknown hop stops the frame.
        {"W3DGB,KB3DGA",
         {"KB3XYZ>ZOLT,W3DGB,KB3DGA:hi", "KB3XYZ>ZOLT,W3DGB*,KB3DGA:hi",
          "KB3XYZ>ZOLT,W3DGB,KB3DGA*:hi"},
         {}},
        {"GATE,RELAY", {"KB3XYZ>ZOLT,GATE,RELAY:hi"}, {}},
        // One WIDE digipeater can not take both WIDE hops, the other one can.
        {"WIDE,WIDE,WIDE",
         {"KB3XYZ>ZOLT,WIDE,WIDE,WIDE:hi", "KB3XYZ>ZOLT,WIDE*,WIDE,WIDE:hi",
          "KB3XYZ>ZOLT,WIDE,WIDE*,WIDE:hi"},
         {}},
    };
    for (const auto& c : cases) {
        for (bool aea : {false, true}) {
            if (aea && c.aea.empty()) continue;
            // A new channel for each round, so no relay still waiting or frame already heard
            // carries over.
            Pair p;
            p.listener.setAea(aea);
            p.send(c.path, "hi");
            std::string heard;
            // The first read comes before the clock moves and takes the direct copy; the later
            // ones collect a relay after each second.
            for (int hop = 0; hop < 5; ++hop, p.clock.advance(1)) heard += p.listener.read();
            EXPECT_EQ(lines(heard), aea ? c.aea : c.heard) << c.path;
        }
    }
}

TEST(ChannelDigipeating, TheSenderHearsOnlyTheRelayedCopyAfterTheDelay) {
    Pair p;
    p.send("RELAY", "hi");
    EXPECT_EQ(p.sender.read(), "");
    // Stops 0.01 s short of the delay, then goes 0.01 s past it, so the relay must fall between
    // the two reads.
    p.clock.advance(p.ch.relayDelay - 0.01);
    EXPECT_EQ(p.sender.read(), "");
    p.clock.advance(0.02);
    EXPECT_EQ(p.sender.read(), "\rKB3XYZ>ZOLT,RELAY*:hi\r");  // after its prompt
    EXPECT_EQ(p.ch.log().size(), 2u);
}

TEST(ChannelDigipeating, WithoutDigipeatersATncWithDigiOnRelaysForItsAlias) {
    // Neither TNC of the pair relays, so the first frame is heard just once, until a third TNC
    // with the alias RELAY joins.
    Pair p(false);
    p.send("RELAY", "one");
    p.clock.advance(5);
    EXPECT_EQ(lines(p.listener.read()), std::vector<std::string>{"KB3XYZ>ZOLT,RELAY:one"});
    Tnc digi(p.ch, "W3ABC");
    digi.write(
        "\x03"
        "DIGI on\rMYA RELAY\rMON off\r");
    p.send("RELAY", "two");
    p.clock.advance(5);
    EXPECT_EQ(lines(p.listener.read()),
              (std::vector<std::string>{"KB3XYZ>ZOLT,RELAY:two", "KB3XYZ>ZOLT,RELAY*:two"}));
}

// A burst of different frames through one digipeater: it holds a few relays and drops the
// rest, counted, instead of relaying them all.
TEST(ChannelDigipeating, ABurstOfRelaysIsBoundedAndCounted) {
    Pair p;
    std::string burst = "UN ZOLT VIA W3DGB\rconv\r";
    for (int i = 0; i < 1000; ++i) burst += "burst " + std::to_string(i) + "\r";
    p.sender.write(burst + "\x03");
    p.sender.read();
    p.clock.advance(5);
    // Nobody reads a TNC here, so the poll is what brings the relays that are due into the log.
    p.ch.poll();
    size_t relayed = 0;
    // The log also holds the direct copies, whose first hop is not marked as relayed; adding the
    // flag counts the relays alone.
    for (const auto& lf : p.ch.log()) relayed += lf.frame.path[0].relayed;
    EXPECT_EQ(relayed, Channel::kRelayQueue);
    EXPECT_EQ(p.ch.relaysDropped(), 1000 - Channel::kRelayQueue);
    // Once the burst has gone, the next frame is relayed again.
    p.send("W3DGB", "after");
    p.clock.advance(5);
    p.ch.poll();
    EXPECT_EQ(monitorLine(p.ch.log().back().frame, false), "KB3XYZ>ZOLT,W3DGB*:after");
}

TEST(ChannelMonitor, MonitorOffAndHeaderOptions) {
    Pair p;
    // The reply is not read out, so its prompt "cmd:" becomes the first line below. Without the
    // path in the header, the direct and the relayed copy look alike.
    p.listener.write("MRPT off\r");
    p.send("RELAY", "x");
    p.clock.advance(5);
    EXPECT_EQ(lines(p.listener.read()),
              (std::vector<std::string>{"cmd:", "KB3XYZ>ZOLT:x", "KB3XYZ>ZOLT:x"}));
    p.listener.write("MRPT on\rHEA on\r");
    p.listener.read();
    p.send("", "y");
    // With HEA on the header ends in a CR and the text follows on a line of its own.
    EXPECT_EQ(p.listener.read(), "\rKB3XYZ>ZOLT:\ry\r");
    p.listener.write("MON off\r");
    p.listener.read();
    p.send("", "z");
    EXPECT_EQ(p.listener.read(), "");
}

TEST(ChannelFrames, MonitorLinesParseBackToTheSameFrame) {
    const char* good[] = {"KB3XYZ>ZOLT:!3858.80N/07629.11W-", "KB3XYZ-9>ZOLT,RELAY*,WIDE:x:y",
                          "A>B,C,D,E*:", "N0CALL>ID,WIDE3-3*:id text"};
    // Each line is printed again in both forms. The AEA one has to parse back to the same frame,
    // and "x:y" shows that only the first colon ends the header.
    for (const char* line : good) {
        Frame f;
        ASSERT_TRUE(parseMonitorLine(line, f)) << line;
        EXPECT_EQ(monitorLine(f, false), line);
        Frame g;
        ASSERT_TRUE(parseMonitorLine(monitorLine(f, true), g)) << line;
        EXPECT_EQ(monitorLine(g, false), line);
    }
    // Among the limits: six characters to a call, an SSID up to 15, eight hops and a colon after
    // the header.
    const char* bad[] = {
        "no header here", "TOOLONGCALL>ZOLT:x",      "A>:x", ">ZOLT:x", "A>B,bad_hop:x",
        "A>B,C-99:x",     "A>B,1,2,3,4,5,6,7,8,9:x", "A>B"};
    for (const char* line : bad) {
        Frame f;
        EXPECT_FALSE(parseMonitorLine(line, f)) << line;
    }
}

// Calls become upper case, a leading zero of the SSID goes and "-0" is left off altogether. An
// empty result means the call is not valid.
TEST(ChannelFrames, CallsAreNormalised) {
    EXPECT_EQ(normalCall("kb3xyz-09"), "KB3XYZ-9");
    EXPECT_EQ(normalCall("KB3XYZ-0"), "KB3XYZ");
    EXPECT_EQ(normalCall("KB3XYZ-15"), "KB3XYZ-15");
    for (const char* bad : {"", "-1", "KB3XYZ-", "KB3XYZ-16", "KB3XYZA", "K*B", "KB3-1-2"})
        EXPECT_EQ(normalCall(bad), "") << bad;
}

TEST(ChannelConnect, BothSidesConnectTalkAndDisconnect) {
    Pair p;
    p.listener.write("MYCALL N0CALL\r");
    p.listener.read();
    p.sender.write("C N0CALL\r");
    EXPECT_EQ(p.sender.read(), "*** CONNECTED to N0CALL\r");
    EXPECT_EQ(p.listener.read(), "*** CONNECTED to KB3XYZ\r");
    // The called side goes to converse mode as well, without a command, so its next line is sent
    // as text.
    EXPECT_EQ(p.listener.mode(), Tnc::Mode::Converse);
    EXPECT_EQ(p.sender.mode(), Tnc::Mode::Converse);

    p.sender.write("//WX\r");
    EXPECT_EQ(p.listener.read(), "//WX\r");
    p.listener.write("Standby for weather ...\r");
    EXPECT_EQ(p.sender.read(), "Standby for weather ...\r");
    // Connected text is logged as the frames it is, marked as such: nobody else took it.
    ASSERT_EQ(p.ch.log().size(), 2u);
    EXPECT_TRUE(p.ch.log()[0].connected);
    EXPECT_EQ(monitorLine(p.ch.log()[0].frame, false), "KB3XYZ>N0CALL://WX");
    EXPECT_EQ(monitorLine(p.ch.log()[1].frame, false), "N0CALL>KB3XYZ:Standby for weather ...");

    // The weather node's goodbye: Ctrl-C as a line, then D.
    p.listener.write("\x03\rD\r");
    // The first prompt answers Ctrl-C, the second the empty line after it, and the third follows
    // the disconnect.
    EXPECT_EQ(p.listener.read(), "\rcmd:\rcmd:*** DISCONNECTED\rcmd:");
    EXPECT_EQ(p.sender.read(), "*** DISCONNECTED\rcmd:");
    EXPECT_FALSE(p.sender.connected());
    EXPECT_EQ(p.sender.mode(), Tnc::Mode::Command);
}

TEST(ChannelConnect, FailuresAndAPeerThatGoesAway) {
    Pair p;
    p.sender.write("C W9NONE\r");
    EXPECT_EQ(p.sender.read(), "*** retry count exceeded\r*** DISCONNECTED\rcmd:");
    EXPECT_EQ(p.sender.mode(), Tnc::Mode::Command);
    {
        // The node lives only inside this block. It is destroyed while connected, and that has to
        // end the link on the sender's side too.
        Tnc node(p.ch, "W3WX");
        p.sender.write("C W3WX\r");
        p.sender.read();
        p.listener.write("C W3WX\r");  // busy with the first caller
        EXPECT_EQ(p.listener.read(), "*** retry count exceeded\r*** DISCONNECTED\rcmd:");
        // A connect request during a connection does not start a second one; it reports the link
        // there is.
        p.sender.write(
            "\x03"
            "C N0CALL\r");
        EXPECT_EQ(p.sender.read(), "\rcmd:Link state is: CONNECTED to W3WX\rcmd:");
        p.sender.write("K\r");
    }
    EXPECT_EQ(p.sender.read(), "*** DISCONNECTED\rcmd:");
    EXPECT_FALSE(p.sender.connected());
}

}  // namespace
}  // namespace zolt::tncsim
