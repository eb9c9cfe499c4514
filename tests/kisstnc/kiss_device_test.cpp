#include "kisstnc/kiss_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ax25/kiss.h"
#include "platform/clock.h"
#include "sim/channel.h"
#include "support/ax25_bytes.h"
#include "tncsim/kiss_port.h"

namespace zolt::kisstnc {
namespace {

using testing::addr;
using testing::bytes;

namespace kiss = ax25::kiss;
// A modem on the simulator's channel, for the tests of a whole link.
using tncsim::Channel;
using tncsim::KissPort;

// The KISS data frame of AX.25 bytes.
std::string wire(const std::string& ax25, int port = 0) {
    return kiss::encode(static_cast<uint8_t>(port), kiss::kData, ax25);
}

const std::string kUi = bytes({0x03, 0xF0});

// A KISS link as the station has it: the device kind over a scripted line.
struct Link {
    platform::ManualClock clock{1'800'000'000};
    std::unique_ptr<platform::ScriptedSerial> owned = std::make_unique<platform::ScriptedSerial>();
    platform::ScriptedSerial* line;
    KissCodec* codec;
    platform::SerialPort& port;

    explicit Link(const std::string& options = "tcp:127.0.0.1:8001")
        : line(owned.get()), port(*owned) {
        KissOptions opt;
        std::string why;
        EXPECT_TRUE(parseKissOptions(options, opt, why)) << why;
        auto c = std::make_unique<KissCodec>(clock, opt);
        codec = c.get();
        port.setCodec(std::move(c));
        EXPECT_TRUE(port.open(9600));
    }
    // The station's set-up, with the TNC left in converse mode.
    void setUp() {
        port.write(
            "\x03"
            "Echo off\rAUTOLF off\rMYCALL N0ABC-7\rUN ZOLT VIA RELAY,WIDE2-1\rDIGi on\r"
            "MYA RELAY\rconv\r");
        port.readAll();
        line->takeWritten();
    }
};

TEST(KissDevice, OptionsAndDevices) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"tcp:127.0.0.1:8001", true},
        {"tcp:modem.local:8001,port=1,txdelay=40,persist=127,slottime=5", true},
        {"/dev/ttyUSB0", true},
        {"/dev/ttyUSB0@9600,call=N0WX,dest=ZOLT,via=RELAY+WIDE2-1", true},
        {"tcp:127.0.0.1:8001,aea", true},
        {"tcp:[::1]:8001,port=1", true},
        {"tcp:::1:8001", false},
        {"tcp:[::1]", false},
        {"", false},
        {"tcp:8001", false},
        {"tcp:host:", false},
        {"sim", false},
        {"ttyUSB0", false},
        {"/dev/ttyUSB0@fast", false},
        {"tcp:h:1,port=16", false},
        {"tcp:h:1,txdelay=256", false},
        {"tcp:h:1,call=TOOLONGCALL", false},
        {"tcp:h:1,via=A+B+C+D+E+F+G+H+I", false},
        {"tcp:h:1,via=", false},
        {"tcp:h:1,loud", false},
    };
    for (const auto& c : cases) {
        KissOptions opt;
        std::string why;
        EXPECT_EQ(parseKissOptions(c.text, opt, why), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
    KissOptions opt;
    std::string why;
    ASSERT_TRUE(parseKissOptions("/dev/ttyUSB0@19200,port=2,via=RELAY+WIDE2-1", opt, why));
    EXPECT_EQ(opt.device, "/dev/ttyUSB0");
    EXPECT_EQ(opt.baud, 19200);
    EXPECT_EQ(opt.port, 2);
    EXPECT_EQ(opt.via, (std::vector<std::string>{"RELAY", "WIDE2-1"}));

    platform::ManualClock clock;
    auto dev = makeKissDevice(clock, "tcp:127.0.0.1:8001", why);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->name(), "kiss:tcp:127.0.0.1:8001");
    EXPECT_EQ(makeKissDevice(clock, "tcp:nohostport", why), nullptr);
    dev = makeKissDevice(clock, "tcp:[::1]:8001", why);
    ASSERT_NE(dev, nullptr) << why;
    EXPECT_EQ(dev->name(), "kiss:tcp:[::1]:8001");
}

TEST(KissDevice, SetsTheModemUpAtEveryConnection) {
    Link k("tcp:127.0.0.1:8001,txdelay=40");
    EXPECT_EQ(k.line->takeWritten(),
              bytes({0xC0, 0x01, 40, 0xC0, 0xC0, 0x02, 63, 0xC0, 0xC0, 0x03, 10, 0xC0}));
    // The station's TXD command reaches the modem, and is what a reconnection sends again.
    k.port.write("\x03TXD 50\r");
    EXPECT_EQ(k.line->takeWritten(), bytes({0xC0, 0x01, 50, 0xC0}));
    k.line->linkFails = true;
    k.port.waiting();
    EXPECT_EQ(k.port.link(), platform::SerialPort::Link::Down);
    EXPECT_EQ(k.line->takeWritten(), "");
}

TEST(KissDevice, AConverseLineIsOneUiFrameFromMycallThroughThePath) {
    Link k;
    k.setUp();
    EXPECT_TRUE(k.port.write("!4903.50N/07201.75W-Test Hill\r"));
    EXPECT_EQ(k.line->takeWritten(),
              wire(addr("ZOLT", 0xE0) + addr("N0ABC", 0x6E) + addr("RELAY", 0x60) +
                   addr("WIDE2", 0x63) + kUi + "!4903.50N/07201.75W-Test Hill"));
    EXPECT_EQ(k.port.readAll(), "");
    // Back in command mode nothing goes on the air; UNPROTO with no path sends none.
    k.port.write("\x03UNPROTO XX1234\rconv\r>status\r");
    EXPECT_EQ(k.line->takeWritten(),
              wire(addr("XX1234", 0xE0) + addr("N0ABC", 0x6F) + kUi + ">status"));
}

TEST(KissDevice, AFrameHeardIsTheLineATextTncPrintsForIt) {
    Link k;
    k.setUp();
    const std::string frames[] = {
        addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x72) + addr("RELAY", 0xE0) + addr("WIDE2", 0x63) +
            kUi + "!4903.50N/07201.75W-",
        addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + kUi + ">on the air",
        // Both hops repeated: only the last carries the star.
        addr("XX1234", 0xE0) + addr("N0WX", 0x60) + addr("RELAY", 0xE0) + addr("WIDE", 0xE1) + kUi +
            "_12345678c000s000g000t045",
    };
    const char* lines[] = {"KD9XYZ-9>ZOLT,RELAY*,WIDE2-1:!4903.50N/07201.75W-\r",
                           "KD9XYZ>ZOLT:>on the air\r",
                           "N0WX>XX1234,RELAY,WIDE*:_12345678c000s000g000t045\r"};
    platform::ManualClock clock;
    Channel ch(&clock);
    Tnc text(ch, "N0DEF");
    text.write(
        "\x03"
        "Echo off\rAUTOLF off\rconv\r");  // as the station leaves it
    text.read();
    for (size_t i = 0; i < 3; ++i) {
        k.line->feed(wire(frames[i]));
        std::string got = k.port.readAll();
        EXPECT_EQ(got, lines[i]);
        // The same frame heard by a text-mode TNC of the simulated channel.
        Frame f;
        ASSERT_TRUE(parseMonitorLine(std::string(lines[i]).substr(0, got.size() - 1), f));
        text.hear(f);
        EXPECT_EQ(text.read(), got);
    }
    EXPECT_EQ(k.codec->stats().taken, 3u);
}

TEST(KissDevice, HostileBytesAreCountedAndDroppedWithoutALineOrATransmission) {
    std::string good = addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + kUi + ">ok";
    std::string many;
    for (int i = 0; i < 70; ++i) many += addr("RELAY", i == 69 ? 0x61 : 0x60);
    std::string random;
    for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919 + 13) % 253 + 1);
    random.erase(std::remove(random.begin(), random.end(), '\xC0'), random.end());
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t KissStats::*counter;
        uint64_t ax25::kiss::Counters::*framing;
    };
    const Case cases[] = {
        {"random bytes", random, nullptr, &ax25::kiss::Counters::noise},
        {"a lone FESC", bytes({0xC0, 0x00}) + good + bytes({0xDB, 0xC0}), nullptr,
         &ax25::kiss::Counters::badEscape},
        {"an escape of another byte", bytes({0xC0, 0x00, 0xDB, 0x41}) + good + bytes({0xC0}),
         nullptr, &ax25::kiss::Counters::badEscape},
        {"no end bit", wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + kUi + ">x"),
         &KissStats::broken, nullptr},
        {"a bad callsign", wire(addr("ZOLT", 0xE0) + addr("kd9xyz", 0x61) + kUi + ">x"),
         &KissStats::broken, nullptr},
        {"70 addresses", wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + many + kUi + ">x"),
         nullptr, &ax25::kiss::Counters::oversize},
        {"eleven addresses",
         wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + many.substr(many.size() - 9 * 7) + kUi +
              ">x"),
         &KissStats::broken, nullptr},
        // Link frames for another station (those for this TNC are its connections).
        {"a connect request", wire(addr("N0DEF", 0xE0) + addr("KD9XYZ", 0x61) + "\x3F"),
         &KissStats::notUi, nullptr},
        {"an I frame", wire(addr("N0DEF", 0xE0) + addr("KD9XYZ", 0x61) + bytes({0x00, 0xF0}) + "x"),
         &KissStats::notUi, nullptr},
        {"a UI frame of another protocol",
         wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + bytes({0x03, 0xCC}) + "x"),
         &KissStats::otherPid, nullptr},
        {"another TNC port", wire(good, 1), &KissStats::otherPort, nullptr},
        {"a parameter frame", bytes({0xC0, 0x01, 0x30, 0xC0}), &KissStats::commands, nullptr},
        {"too long", wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + kUi + std::string(400, 'x')),
         nullptr, &ax25::kiss::Counters::oversize},
        // Completed by the next frame's FEND, it is a broken frame.
        {"half a frame", bytes({0xC0, 0x00}) + good.substr(0, 10), &KissStats::broken, nullptr},
        {"a flood of FENDs", std::string(100000, '\xC0'), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Link k;
        k.setUp();
        // Even a frame through the TNC's own alias is not relayed when it is broken.
        k.line->feed(c.bytes);
        EXPECT_EQ(k.port.readAll(), "") << c.what;
        EXPECT_EQ(k.line->takeWritten(), "") << c.what;
        EXPECT_EQ(k.codec->stats().taken, 0u) << c.what;
        // The link still works afterwards, and only the good frame comes out.
        k.line->feed(bytes({0xC0}) + wire(good));
        EXPECT_EQ(k.port.readAll(), "KD9XYZ>ZOLT:>ok\r") << c.what;
        EXPECT_EQ(k.line->takeWritten(), "") << c.what;
        KissStats st = k.codec->stats();
        EXPECT_EQ(st.taken, 1u) << c.what;
        if (c.counter) {
            EXPECT_GE(st.*(c.counter), 1u) << c.what;
        }
        if (c.framing) {
            EXPECT_GE(st.framing.*(c.framing), 1u) << c.what;
        }
    }
}

TEST(KissDevice, AnInformationFieldEndsAtItsFirstLineEnd) {
    Link k;
    k.setUp();
    k.line->feed(wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + kUi +
                      ">first\rN0EVIL>ZOLT:!4903.50N/07201.75W-\nmore"));
    EXPECT_EQ(k.port.readAll(), "KD9XYZ>ZOLT:>first\r");
}

TEST(KissDevice, RelaysForItsAliasOnceAndNeverItsOwnFrames) {
    Link k;
    k.setUp();
    std::string via = addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + addr("RELAY", 0x61) + kUi + ">x";
    std::string relayed =
        addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + addr("RELAY", 0xE1) + kUi + ">x";
    k.line->feed(wire(via));
    EXPECT_EQ(k.port.readAll(), "KD9XYZ>ZOLT,RELAY:>x\r");
    EXPECT_EQ(k.line->takeWritten(), wire(relayed));
    k.line->feed(wire(via));  // another digipeater's copy of the same
    k.port.readAll();
    EXPECT_EQ(k.line->takeWritten(), "");
    k.clock.advance(31);
    k.line->feed(wire(via));
    k.port.readAll();
    EXPECT_EQ(k.line->takeWritten(), wire(relayed));
    k.line->feed(wire(addr("ZOLT", 0xE0) + addr("N0ABC", 0x6E) + addr("RELAY", 0x61) + kUi + "y"));
    k.port.readAll();
    EXPECT_EQ(k.line->takeWritten(), "");
}

// A relay is the frame as heard, byte for byte, with only this TNC's has-been-repeated bit
// set: line ends and NULs in the information, odd SSID bits, another PID or a response frame.
TEST(KissDevice, ARelayIsTheFrameHeardWithOnlyItsOwnHopMarked) {
    struct Case {
        const char* what;
        std::string heard;
        size_t hopByte;  // offset of the SSID byte that gets bit 7
    };
    const std::string head = addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60);
    const Case cases[] = {
        {"a plain report", head + addr("RELAY", 0x61) + kUi + "!4903.50N/07201.75W-", 20},
        {"a CR in the information", head + addr("RELAY", 0x61) + kUi + ">one\rN0EVIL>ZOLT:two", 20},
        {"an LF", head + addr("RELAY", 0x61) + kUi + ">one\ntwo", 20},
        {"a NUL", head + addr("RELAY", 0x61) + kUi + std::string(">one\0two", 8), 20},
        {"CR LF at the end", head + addr("RELAY", 0x61) + kUi + ">text\r\n", 20},
        {"by call, after a hop that relayed it",
         head + addr("WIDE1", 0xE2) + addr("N0ABC", 0x6E) + addr("WIDE2", 0x65) + kUi + ">x", 27},
        {"reserved SSID bits clear",
         addr("ZOLT", 0x80) + addr("KD9XYZ", 0x00) + addr("RELAY", 0x01) + kUi + ">x", 20},
        {"another protocol", head + addr("RELAY", 0x61) + bytes({0x03, 0xCF}) + "netrom", 20},
        {"a response", addr("ZOLT", 0x60) + addr("KD9XYZ", 0xE0) + addr("RELAY", 0x61) + kUi + ">r",
         20},
        {"a connect request",
         addr("N0DEF", 0xE0) + addr("KD9XYZ", 0x60) + addr("RELAY", 0x61) + bytes({0x3F}), 20},
    };
    for (const auto& c : cases) {
        Link k;
        k.setUp();
        k.line->feed(wire(c.heard));
        k.port.readAll();
        std::string expected = c.heard;
        expected[c.hopByte] = static_cast<char>(expected[c.hopByte] | 0x80);
        EXPECT_EQ(k.line->takeWritten(), wire(expected)) << c.what;
        EXPECT_EQ(k.codec->digipeated(), 1u) << c.what;
    }
    // Not for this TNC: the next hop is someone else, or every hop has relayed it.
    for (const std::string& heard : {head + addr("WIDE1", 0x62) + addr("RELAY", 0x61) + kUi + ">x",
                                     head + addr("RELAY", 0xE1) + kUi + ">x"}) {
        Link k;
        k.setUp();
        k.line->feed(wire(heard));
        k.port.readAll();
        EXPECT_EQ(k.line->takeWritten(), "");
    }
}

// A storm of different frames through the alias is relayed one at a time as the air takes
// them: a short queue waits, the rest is dropped and counted, and nothing piles up.
TEST(KissDevice, AStormOfRelaysIsBoundedAndCounted) {
    Link k;
    k.setUp();
    const int storm = 10000;
    size_t relayedDuringStorm = 0;
    for (int i = 0; i < storm; ++i) {
        k.line->feed(wire(addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x60) + addr("RELAY", 0x61) + kUi +
                          ">storm " + std::to_string(i)));
        k.port.readAll();
        k.clock.advance(0.001);  // 10,000 frames in 10 s
        relayedDuringStorm += k.line->takeWritten().size() > 0;
    }
    // At 1200 bit/s with a 300 ms keying delay a relay takes about half a second of air.
    EXPECT_GE(relayedDuringStorm, 10u);
    EXPECT_LE(relayedDuringStorm, 25u);
    EXPECT_EQ(k.codec->relaysDropped(), storm - relayedDuringStorm - KissCodec::kRelayQueue);
    // The queue drains one relay per air time, oldest first, and then stays empty.
    std::vector<std::string> after;
    for (int i = 0; i < 100; ++i) {
        k.clock.advance(0.1);
        k.port.waiting();
        std::string out = k.line->takeWritten();
        if (!out.empty()) after.push_back(out);
    }
    ASSERT_EQ(after.size(), KissCodec::kRelayQueue);
    auto number = [](const std::string& kissFrame) {
        return std::stoi(kissFrame.substr(kissFrame.find("storm ") + 6));
    };
    for (size_t i = 1; i < after.size(); ++i) EXPECT_LT(number(after[i - 1]), number(after[i]));
    EXPECT_EQ(k.codec->digipeated(), relayedDuringStorm + KissCodec::kRelayQueue);
}

TEST(KissDevice, AnotherTncPortIsNamedInTheOptions) {
    Link k("tcp:127.0.0.1:8001,port=1,call=N0WX,dest=ZOLT,via=RELAY");
    k.line->takeWritten();
    std::string ax = addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x61) + kUi + ">p1";
    k.line->feed(wire(ax, 0) + wire(ax, 1));
    EXPECT_EQ(k.port.readAll(), "KD9XYZ>ZOLT:>p1\r\n");  // the TNC's own AUTOLF is still on
    EXPECT_EQ(k.codec->stats().otherPort, 1u);
    // A node that sends no set-up of its own goes out under the calls of the options.
    k.port.write("K\rwx\r\x03\r");
    std::string out = k.line->takeWritten();
    EXPECT_EQ(out,
              wire(addr("ZOLT", 0xE0) + addr("N0WX", 0x60) + addr("RELAY", 0x61) + kUi + "wx", 1));
}

TEST(KissPort, AKissHostAndATextTncHearEachOther) {
    platform::ManualClock clock{1'800'000'000};
    Channel ch(&clock);
    ch.addStandardDigipeaters();
    Tnc text(ch, "N0DEF");
    text.write(
        "\x03"
        "Echo off\rAUTOLF off\rUN ZOLT VIA RELAY\rconv\r");
    text.read();
    auto owned = std::make_unique<KissPort>();
    KissPort* host = owned.get();
    std::vector<std::string> params;
    host->onParameter = [&](const std::string& p) { params.push_back(p); };
    ch.addSource(std::move(owned));

    host->fromHost(bytes({0xC0, 0x01, 30, 0xC0}) +
                   wire(addr("ZOLT", 0xE0) + addr("N0ABC", 0x61) + kUi + ">from kiss"));
    ch.poll();
    EXPECT_EQ(params, std::vector<std::string>{"TXDELAY 30"});
    EXPECT_EQ(text.read(), "N0ABC>ZOLT:>from kiss\r");
    EXPECT_EQ(host->takeToHost(), "");  // its own frame is not sent back

    text.write(">from text\r");
    std::string got = host->takeToHost();
    EXPECT_EQ(got, wire(addr("ZOLT", 0xE0) + addr("N0DEF", 0x60) + addr("RELAY", 0x61) + kUi +
                        ">from text"));
    // The channel's digipeater relays it, and the host hears that copy too.
    clock.advance(5);
    ch.poll();
    EXPECT_EQ(host->takeToHost(), wire(addr("ZOLT", 0xE0) + addr("N0DEF", 0x60) +
                                       addr("RELAY", 0xE1) + kUi + ">from text"));

    // A KISS host's information goes through the channel whole, line ends and all; only the
    // text TNC's monitor line stops at the first of them.
    text.read();
    std::string info = std::string(">one\rtwo\0three\n", 16);
    host->fromHost(
        wire(addr("ZOLT", 0xE0) + addr("N0ABC", 0x60) + addr("RELAY", 0x61) + kUi + info));
    ch.poll();
    EXPECT_EQ(text.read(), "N0ABC>ZOLT,RELAY:>one\r");
    clock.advance(5);
    ch.poll();
    EXPECT_EQ(host->takeToHost(),
              wire(addr("ZOLT", 0xE0) + addr("N0ABC", 0x60) + addr("RELAY", 0xE1) + kUi + info));
    ch.removeSource(host);
}

}  // namespace
}  // namespace zolt::kisstnc
