/*
 * Checks the serial device that takes its data from a gpsd server. The line filter is tested on
 * plain strings first, then the parsing of device names, and last a whole exchange over a loopback
 * socket with the test playing the server.
 */
#include "platform/gpsd_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net.h"

namespace zolt::platform {
namespace {

TEST(GpsdDevice, OnlyTheSentencesReachTheLine) {
    // Holds the unfinished last line between calls: "$GPRM" waits here until the next call brings
    // "C,2*00". Sentences come out ending in CR LF even when they arrived with LF alone.
    std::string partial;
    std::string out = nmeaFromGpsd(
        partial, "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n$GPGGA,1*00\r\n!AIVDM,1\n$GPRM");
    EXPECT_EQ(out, "$GPGGA,1*00\r\n!AIVDM,1\r\n");
    EXPECT_EQ(partial, "$GPRM");
    EXPECT_EQ(nmeaFromGpsd(partial, "C,2*00\r\n{\"class\":\"WATCH\"}\n"), "$GPRMC,2*00\r\n");
    // A peer that never ends a line does not grow the buffer without end.
    nmeaFromGpsd(partial, std::string(20000, 'x'));
    EXPECT_TRUE(partial.empty());
}

TEST(GpsdDevice, NamesItsServer) {
    std::string why;
    auto d = makeSerialDevice("gpsd", why);
    ASSERT_TRUE(d);
    // Host and port may be left out, giving localhost and 2947.
    EXPECT_EQ(d->describe(), "gpsd:localhost:2947");
    EXPECT_EQ(makeSerialDevice("gpsd:gps.local", why)->describe(), "gpsd:gps.local:2947");
    EXPECT_EQ(makeSerialDevice("gpsd:127.0.0.1:3000", why)->describe(), "gpsd:127.0.0.1:3000");
    EXPECT_FALSE(makeSerialDevice("gpsd:host:port", why));
    EXPECT_NE(why.find("gpsd:HOST:PORT"), std::string::npos);
}

TEST(GpsdDevice, AsksForTheStreamAndHandsOnItsSentences) {
    std::string why;
    int bound = 0;
    // Port 0 lets the system pick a free port, returned in bound, so the test cannot collide with
    // a server already running.
    int server = net::listenLoopback(0, bound, why);
    ASSERT_GE(server, 0) << why;
    auto dev = makeSerialDevice("gpsd:127.0.0.1:" + std::to_string(bound), why);
    ASSERT_TRUE(dev->open(4800));
    int peer = -1;
    // Accepting does not wait, so it is polled, for about a second at most (200 times 5 ms).
    for (int i = 0; i < 200 && peer < 0; ++i) {
        peer = net::acceptClient(server);
        if (peer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(peer, 0);
    std::string asked;
    // The request may arrive in pieces, so reading goes on until its newline.
    for (int i = 0; i < 200 && asked.find('\n') == std::string::npos; ++i) {
        net::readSome(peer, asked);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(asked, "?WATCH={\"enable\":true,\"nmea\":true};\n");
    std::string reply =
        "{\"class\":\"DEVICES\"}\r\n$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,,,201226,,,A*"
        "5D\r\n";
    net::writeSome(peer, reply);
    std::string got;
    for (int i = 0; i < 200 && got.empty(); ++i) {
        got = dev->readAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, "$GPRMC,120001.00,A,3858.8000,N,07628.8000,W,,,201226,,,A*5D\r\n");
    EXPECT_TRUE(dev->write("corrections")) << "taken and dropped";
    net::closeFd(peer);
    net::closeFd(server);
}

}  // namespace
}  // namespace zolt::platform
