// Built-in TNCs on KISS links to the simulator's shared channel, as stations with software
// modems on one frequency: their connections go through the channel's KISS framing, its
// digipeaters and its losses, and meet the channel's own text-mode TNCs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kisstnc/kiss_device.h"
#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "sim/channel.h"
#include "tncsim/kiss_port.h"

namespace zolt::kisstnc {
namespace {

using tncsim::Channel;
using tncsim::KissPort;

// A station whose KISS modem is a port of the channel.
struct KissStation {
    platform::ScriptedSerial line;
    KissPort* modem;
    std::string seen;
    KissStation(platform::Clock& clock, Channel& ch, const std::string& call) {
        auto port = std::make_unique<KissPort>();
        modem = port.get();
        ch.addSource(std::move(port));
        KissOptions opt;
        opt.device = "tcp:127.0.0.1:8001";
        line.setCodec(std::make_unique<KissCodec>(clock, opt));
        EXPECT_TRUE(line.open(9600));
        type(
            "\x03"
            "Echo off\rAUTOLF off\rMON OFF\rMYCALL " +
            call + "\r");
        seen.clear();
    }
    void type(const std::string& text) {
        line.write(text);
        pass();
    }
    // The modem's bytes both ways.
    void pass() {
        seen += line.readAll();
        modem->fromHost(line.takeWritten());
        line.feed(modem->takeToHost());
        seen += line.readAll();
    }
};

struct TextStation {
    Tnc tnc;
    std::string seen;
    TextStation(Channel& ch, const std::string& call) : tnc(ch, call) {
        type(
            "\x03"
            "Echo off\rAUTOLF off\rMON OFF\r");
        seen.clear();
    }
    void type(const std::string& text) {
        tnc.write(text);
        seen += tnc.read();
    }
};

struct Air {
    platform::ManualClock clock{1'800'000'000};
    Channel ch{&clock};
    std::vector<std::unique_ptr<KissStation>> kiss;
    std::vector<std::unique_ptr<TextStation>> text;
    Air() { ch.addStandardDigipeaters(); }
    KissStation& addKiss(const std::string& call) {
        kiss.push_back(std::make_unique<KissStation>(clock, ch, call));
        return *kiss.back();
    }
    TextStation& addText(const std::string& call) {
        text.push_back(std::make_unique<TextStation>(ch, call));
        return *text.back();
    }
    // Runs the channel and every station in steps of a tenth of a second.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            clock.advance(0.1);
            for (int twice = 0; twice < 2; ++twice) {
                for (auto& k : kiss) k->pass();
                ch.poll();
                for (auto& s : text) s->seen += s->tnc.read();
            }
        }
    }
};

// 5 KB each way, lines of every length up to a few frames, through a digipeater on a channel
// that loses one frame in five (the relayed copies too): all of it arrives, once, in order.
TEST(ChannelLink, FiveKilobytesEachWayThroughALossyDigipeater) {
    Air air;
    air.ch.setLoss(20, 11);
    KissStation& a = air.addKiss("N0ABC");
    KissStation& b = air.addKiss("N0XYZ");
    a.type("RETRY 15\r");
    a.seen.clear();
    a.type("C N0XYZ VIA KB3DGA\r");
    air.run(120);
    ASSERT_EQ(a.seen, "\r*** CONNECTED to N0XYZ\r");
    ASSERT_EQ(b.seen, "\r*** CONNECTED to N0ABC\r");
    b.type(
        "\x03"
        "RETRY 15\rCONV\r");
    a.seen.clear();
    b.seen.clear();

    auto text = [](char tag) {
        std::string all;
        for (int i = 0; all.size() < 5120; ++i)
            all += tag + std::to_string(i) + ":" +
                   std::string(static_cast<size_t>(i * 37 % 250), 'x') + "\r";
        return all;
    };
    std::string toB = text('a'), toA = text('b');
    a.type(toB);
    b.type(toA);
    air.run(3000);
    // Where they part, if they do: the texts are too long to be shown whole.
    auto parted = [](const std::string& got, const std::string& want) {
        size_t at =
            std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
        return got.size() == want.size() && at == got.size()
                   ? std::string()
                   : "apart at byte " + std::to_string(at) + " of " + std::to_string(want.size()) +
                         ": \"" + got.substr(at, 40) + "\"";
    };
    EXPECT_EQ(parted(b.seen, toB), "");
    EXPECT_EQ(parted(a.seen, toA), "");
    EXPECT_GT(air.ch.lost(), 0u);
    // Every frame between them went through the digipeater: the path came back reversed.
    bool relayed = false;
    for (const auto& lf : air.ch.log())
        relayed = relayed || (lf.frame.link && lf.frame.source == "N0XYZ" &&
                              lf.frame.path.size() == 1 && lf.frame.path[0].relayed);
    EXPECT_TRUE(relayed);
}

// Two KISS stations and a text-mode TNC of the channel: each connects to each, both ways, and
// a line goes across every time.
TEST(ChannelLink, KissAndTextStationsConnectEachToEach) {
    Air air;
    air.addKiss("N1AAA");
    air.addKiss("N2BBB");
    air.addText("N3CCC");
    struct End {
        std::string call;
        std::function<void(const std::string&)> type;
        std::string* seen;
    };
    std::vector<End> ends = {
        {"N1AAA", [&](const std::string& t) { air.kiss[0]->type(t); }, &air.kiss[0]->seen},
        {"N2BBB", [&](const std::string& t) { air.kiss[1]->type(t); }, &air.kiss[1]->seen},
        {"N3CCC", [&](const std::string& t) { air.text[0]->type(t); }, &air.text[0]->seen},
    };
    for (auto& from : ends) {
        for (auto& to : ends) {
            if (&from == &to) continue;
            SCOPED_TRACE(from.call + " calls " + to.call);
            from.seen->clear();
            to.seen->clear();
            from.type(
                "\x03"
                "C " +
                to.call + "\r");
            air.run(5);
            EXPECT_NE(from.seen->find("*** CONNECTED to " + to.call + "\r"), std::string::npos)
                << *from.seen;
            EXPECT_NE(to.seen->find("*** CONNECTED to " + from.call + "\r"), std::string::npos)
                << *to.seen;
            from.type("hello from " + from.call + "\r");
            to.type("hello from " + to.call + "\r");
            air.run(5);
            EXPECT_NE(to.seen->find("hello from " + from.call + "\r"), std::string::npos)
                << *to.seen;
            EXPECT_NE(from.seen->find("hello from " + to.call + "\r"), std::string::npos)
                << *from.seen;
            from.type(
                "\x03"
                "D\r");
            air.run(5);
            EXPECT_NE(from.seen->find("*** DISCONNECTED"), std::string::npos) << *from.seen;
            EXPECT_NE(to.seen->find("*** DISCONNECTED"), std::string::npos) << *to.seen;
        }
    }
}

// A KISS station calling a text-mode TNC that is held by another TNC of the channel is told
// it is busy.
TEST(ChannelLink, ATextTncHeldOnTheChannelIsBusyForKissCallers) {
    Air air;
    KissStation& k = air.addKiss("N1AAA");
    TextStation& t = air.addText("N3CCC");
    TextStation& u = air.addText("N4DDD");
    u.type("C N3CCC\r");
    air.run(1);
    ASSERT_NE(t.seen.find("*** CONNECTED to N4DDD"), std::string::npos);
    k.type("C N3CCC\r");
    air.run(5);
    EXPECT_EQ(k.seen, "\r*** N3CCC busy\r*** DISCONNECTED\rcmd:");
    EXPECT_EQ(t.seen.find("N1AAA"), std::string::npos) << t.seen;
}

}  // namespace
}  // namespace zolt::kisstnc
