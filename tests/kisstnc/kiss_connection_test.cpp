// Two KISS devices on one simulated link, as two stations with software modems: their
// built-in TNCs hold AX.25 connections between them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>

#include "ax25/ax25.h"
#include "ax25/connection.h"
#include "ax25/kiss.h"
#include "kisstnc/kiss_device.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace zolt::kisstnc {
namespace {

namespace kiss = ax25::kiss;

struct Station {
    platform::ScriptedSerial port;
    std::string seen;  // everything the TNC printed
    Station(platform::Clock& clock, const std::string& call) {
        KissOptions opt;
        opt.device = "tcp:127.0.0.1:8001";
        port.setCodec(std::make_unique<KissCodec>(clock, opt));
        EXPECT_TRUE(port.open(9600));
        port.write("\x03" "Echo off\rAUTOLF off\rMYCALL " + call + "\rFRACK 2\rRETRY 3\r");
        port.readAll();
        port.takeWritten();
    }
    void type(const std::string& text) { port.write(text); }
    std::string read() {
        std::string r = port.readAll();
        seen += r;
        return r;
    }
};

struct Air {
    platform::ManualClock clock{1'800'000'000};
    Station a{clock, "N0ABC"}, b{clock, "N0XYZ-2"};
    // Frames on the air, numbered from 0 in the order sent; true drops one.
    std::function<bool(int)> lose = [](int) { return false; };
    int sent = 0;

    void carry(Station& from, Station& to) {
        kiss::Decoder d;
        std::string pass;
        d.feed(from.port.takeWritten(), [&](uint8_t port, uint8_t command, std::string_view f) {
            if (command != kiss::kData) return;
            if (!lose(sent++)) pass += kiss::encode(port, command, f);
        });
        if (!pass.empty()) to.port.feed(pass);
    }
    // Runs both ends for a while in steps of a tenth of a second.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            clock.advance(0.1);
            a.read();
            b.read();
            carry(a, b);
            carry(b, a);
            a.read();
            b.read();
        }
    }
};

TEST(KissConnection, TwoBuiltInTncsConnectTalkAndDisconnect) {
    Air air;
    air.a.type("C N0XYZ-2\r");
    air.run(1);
    EXPECT_EQ(air.a.seen, "\r*** CONNECTED to N0XYZ-2\r");
    EXPECT_EQ(air.b.seen, "\r*** CONNECTED to N0ABC\r");

    air.a.type("hello there\rsecond line\r");
    air.b.type("answer\r");
    air.run(1);
    EXPECT_EQ(air.b.seen, "\r*** CONNECTED to N0ABC\rhello there\rsecond line\r");
    EXPECT_EQ(air.a.seen, "\r*** CONNECTED to N0XYZ-2\ranswer\r");

    air.a.type("\x03" "D\r");
    air.run(1);
    EXPECT_EQ(air.a.seen, "\r*** CONNECTED to N0XYZ-2\ranswer\r\rcmd:cmd:\r*** DISCONNECTED\rcmd:");
    EXPECT_EQ(air.b.seen,
              "\r*** CONNECTED to N0ABC\rhello there\rsecond line\r*** DISCONNECTED\rcmd:");
}

// One frame in five lost at random: the lines still arrive whole and in order.
TEST(KissConnection, LossyAirDeliversInOrder) {
    Air air;
    std::mt19937 rng(7);
    air.lose = [&rng](int) { return rng() % 5 == 0; };
    air.a.type("C N0XYZ-2\r");
    air.run(10);
    ASSERT_EQ(air.b.seen.rfind("\r*** CONNECTED to N0ABC\r", 0), 0u) << air.b.seen;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        std::string line = "line " + std::to_string(i) + " of the test text";
        air.a.type(line + "\r");
        expected += line + "\r";
    }
    air.run(300);
    EXPECT_EQ(air.b.seen, "\r*** CONNECTED to N0ABC\r" + expected) << air.a.seen;
}

// Typed faster than the air takes it: what the link cannot hold is refused with a message
// saying how much, and the rest arrives whole.
TEST(KissConnection, ABufferFullIsSaidAndWhatWasTakenArrives) {
    Air air;
    air.a.type("C N0XYZ-2\r");
    air.run(1);
    air.a.seen.clear();
    air.b.seen.clear();
    std::string typed;
    for (int i = 0; typed.size() < 10000; ++i)
        typed += std::to_string(i % 10) + std::string(249, 'a' + i % 26) + "\r";
    air.a.type(typed);
    air.a.read();
    std::regex full(R"(\*\*\* buffer full, ([0-9]+) characters not sent\r)");
    size_t refused = 0;
    for (std::sregex_iterator it(air.a.seen.begin(), air.a.seen.end(), full), end; it != end; ++it)
        refused += std::stoul((*it)[1]);
    EXPECT_GT(refused, 0u) << air.a.seen;
    EXPECT_LT(refused, typed.size() - ax25::kMaxQueued);
    air.run(200);
    EXPECT_EQ(air.b.seen.size() + refused, typed.size());
    EXPECT_EQ(typed.compare(0, air.b.seen.size(), air.b.seen), 0);
}

TEST(KissConnection, RefusedBusyAndUnanswered) {
    Air air;
    // Nobody there: RETRY 3 tries after the first, FRACK 2 apart, then the retry text.
    air.a.type("C N0QRS\r");
    air.run(12);
    EXPECT_EQ(air.a.seen, "\r*** retry count exceeded\r*** DISCONNECTED\rcmd:");

    // CONOK off: the call is answered with DM.
    air.a.seen.clear();
    air.b.type("\x03" "CONOK OFF\r");
    air.b.read();
    air.a.type("C N0XYZ-2\r");
    air.run(1);
    EXPECT_EQ(air.a.seen, "\r*** N0XYZ-2 busy\r*** DISCONNECTED\rcmd:");
}

}  // namespace
}  // namespace zolt::kisstnc
