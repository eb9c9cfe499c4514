#include "platform/serial.h"

#include <gtest/gtest.h>

#include "platform/net.h"
#include "platform/serial_posix.h"

namespace zolt::platform {
namespace {

TEST(Serial, ReadsWhatWaitsOneCharOrUpToCr) {
    ScriptedSerial port;
    ASSERT_TRUE(port.open(9600));
    port.feed("AB>CD:x\rrest");
    EXPECT_EQ(port.waiting(), 12);
    EXPECT_EQ(port.readChar(), 'A');
    EXPECT_EQ(port.readUntilCr(), "B>CD:x\r");
    EXPECT_EQ(port.readUntilCr(), "rest");
    EXPECT_EQ(port.readChar(), -1);
    EXPECT_TRUE(port.write("hi\r"));
    EXPECT_EQ(port.written(), "hi\r");
}

TEST(Serial, AFailedOpenIsReportedNotFatal) {
    ScriptedSerial port;
    port.openFails = true;
    EXPECT_FALSE(port.open(2400));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.waiting(), 0);
    EXPECT_FALSE(port.write("x"));
}

TEST(Serial, DeviceKindsFromTheCommandLine) {
    std::string why;
    EXPECT_NE(makeSerialDevice("none", why), nullptr);
    EXPECT_NE(makeSerialDevice("tcp:127.0.0.1:8001", why), nullptr);
    EXPECT_NE(makeSerialDevice("/dev/ttyUSB0", why), nullptr);
    EXPECT_EQ(makeSerialDevice("tcp:nohostport", why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(makeSerialDevice("bogus", why), nullptr);
    registerSerialKind("fake", [](const std::string& opts, std::string&) {
        auto p = std::make_unique<ScriptedSerial>();
        p->feed(opts);
        return p;
    });
    auto dev = makeSerialDevice("fake:a,b", why);
    ASSERT_NE(dev, nullptr);
    dev->open(9600);
    EXPECT_EQ(dev->readAll(), "a,b");
}

TEST(Serial, AVanishedTcpPeerIsReportedOnce) {
    TcpSerial port("127.0.0.1", "1");  // nothing listens on port 1
    int errors = 0;
    port.onError = [&](const std::string&) { ++errors; };
    EXPECT_FALSE(port.open(9600));
    EXPECT_EQ(errors, 0);  // a failed open is the caller's to report
}

}  // namespace
}  // namespace zolt::platform

namespace zolt::platform {
namespace {

using namespace net;

// A pseudo-terminal stands in for a serial device: a quiet line is not a failure.
TEST(Serial, AQuietTerminalLineIsNotAFailure) {
    int master = -1, slave = -1;
    std::string path, why;
    ASSERT_TRUE(openPty(master, slave, path, why)) << why;
    TtySerial port(path);
    int errors = 0;
    port.onError = [&](const std::string&) { ++errors; };
    ASSERT_TRUE(port.open(9600));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(port.waiting(), 0);
    EXPECT_EQ(errors, 0);
    std::string out = "abc\r";
    writeSome(master, out);
    for (int i = 0; i < 100 && port.waiting() < 4; ++i) {
        std::vector<Watch> none;
        waitFor(none, 10);
    }
    EXPECT_EQ(port.readUntilCr(), "abc\r");
    EXPECT_EQ(errors, 0);
    closeFd(master);
    closeFd(slave);
}

}  // namespace
}  // namespace zolt::platform
