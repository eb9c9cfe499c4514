#include "platform/serial.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/net.h"
#include "platform/platform.h"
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

// However the program takes what waits (a character, up to a CR, a line into a reused
// string, appended to one) and however the device's bytes come, every byte comes out once
// and in order; a line is taken only whole, and a string is left as it was when none is.
TEST(Serial, EveryWayOfReadingGivesTheBytesOnceAndInOrder) {
    std::mt19937 rng(104);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (int round = 0; round < 20; ++round) {
        ScriptedSerial port;
        ASSERT_TRUE(port.open(9600));
        std::string sent, got;
        std::string reused = "something longer than the lines that follow it";
        for (int step = 0; step < 400; ++step) {
            if (pick(3) == 0) {
                std::string piece;
                for (size_t n = pick(pick(8) == 0 ? 3000 : 60); n > 0; --n)
                    piece += pick(10) == 0 ? '\r' : static_cast<char>('a' + pick(26));
                port.feed(piece);
                sent += piece;
            }
            switch (pick(4)) {
                case 0: {
                    int c = port.readChar();
                    if (c >= 0) got += static_cast<char>(c);
                    break;
                }
                case 1:
                    got += port.readUntilCr();
                    break;
                case 2: {
                    std::string to = "kept:";
                    bool whole = port.appendUntilCr(to);
                    ASSERT_EQ(to.compare(0, 5, "kept:"), 0);
                    EXPECT_EQ(whole, to.size() > 5 && to.back() == '\r');
                    got += to.substr(5);
                    break;
                }
                default: {
                    // Taking a line does not look at the device; the program looks first.
                    bool looked = pick(2) == 0;
                    if (looked) port.waiting();
                    std::string before = reused;
                    if (port.takeLine(reused)) {
                        EXPECT_EQ(reused.find('\r'), std::string::npos);
                        got += reused + "\r";
                    } else {
                        EXPECT_EQ(reused, before);
                        std::string rest = port.readUntilCr();
                        // When the program had looked, no whole line was waiting.
                        if (looked) {
                            EXPECT_EQ(rest.find('\r'), std::string::npos);
                        }
                        got += rest;
                    }
                }
            }
        }
        got += port.readAll();
        ASSERT_EQ(got, sent) << "round " << round;
    }
}

// A device that sends faster than the program reads fills the receive buffer up to its
// limit; the oldest input goes and is counted, and the newest lines are still whole.
TEST(Serial, AFloodKeepsTheReceiveBufferBounded) {
    ScriptedSerial port;
    ASSERT_TRUE(port.open(9600));
    std::string line = "N0ABC>ZOLT:" + std::string(100, 'x') + "\r";
    const size_t lines = 300'000;  // about 33 MB
    std::string flood;
    flood.reserve(line.size() * lines);
    for (size_t i = 0; i < lines; ++i) flood += line;
    port.feed(flood);
    flood.clear();
    size_t most = 0, fragments = 0;
    uint64_t taken = 0;
    for (int i = 0; i < 2000 && port.waiting() > 0; ++i) {
        most = std::max(most, static_cast<size_t>(port.waiting()));
        std::string got = port.readUntilCr();
        taken += got.size();
        // What is left after a drop starts with a whole line: no fragment is read as one.
        fragments += got != line;
    }
    EXPECT_LE(most, SerialPort::kReceiveLimit);
    EXPECT_GT(port.droppedBytes(), 0u);
    EXPECT_EQ(fragments, 0u);
    EXPECT_EQ(taken + port.droppedBytes() + port.waiting(), line.size() * lines);
}

// A socket that floods is read in bounded pieces: one look at the port returns.
TEST(Serial, AFloodingSocketIsReadInBoundedPieces) {
    int bound = 0;
    std::string why;
    int server = net::listenLoopback(0, bound, why);
    ASSERT_GE(server, 0) << why;
    TcpSerial port("127.0.0.1", std::to_string(bound));
    ASSERT_TRUE(port.open(9600));
    int peer = -1;
    for (int i = 0; i < 100 && peer < 0; ++i) {
        peer = net::acceptClient(server);
        if (peer < 0) usleep(10000);
    }
    ASSERT_GE(peer, 0);
    std::string pending(8 << 20, 'y');
    net::writeSome(peer, pending);  // as much as the socket takes: more than one piece
    EXPECT_LE(static_cast<size_t>(port.waiting()), SerialPort::kFillLimit);
    EXPECT_GT(port.waiting(), 0);
    net::closeFd(peer);
    net::closeFd(server);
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

// Every HOST:PORT device form takes an IPv6 address in brackets and names it back the same way.
TEST(Serial, HostAndPortFormsOfTheDevices) {
    struct Case {
        const char* spec;
        const char* name;  // empty: refused
    };
    const Case cases[] = {
        {"tcp:127.0.0.1:8001", "tcp:127.0.0.1:8001"},
        {"tcp:modem.local:8001", "tcp:modem.local:8001"},
        {"tcp:[::1]:8001", "tcp:[::1]:8001"},
        {"tcp:[fe80::1%lo]:8001", "tcp:[fe80::1%lo]:8001"},
        {"gpsd:[::1]", "gpsd:[::1]:2947"},
        {"gpsd:[::1]:3000", "gpsd:[::1]:3000"},
        {"gpsd::3000", "gpsd:localhost:3000"},
        {"tcp:::1:8001", ""},  // without brackets the port cannot be told from the address
        {"tcp:[::1]", ""},
        {"tcp:[::1]8001", ""},
        {"tcp:[::1:8001", ""},
        {"tcp:[]:8001", ""},
        {"tcp::8001", ""},
        {"tcp:host:", ""},
        {"tcp:host:port", ""},
        {"tcp:host:65536", ""},
        {"tcp:host:0", ""},
        {"gpsd:[::1]:x", ""},
    };
    for (const auto& c : cases) {
        std::string why;
        auto dev = makeSerialDevice(c.spec, why);
        if (*c.name == '\0') {
            EXPECT_EQ(dev, nullptr) << c.spec;
            EXPECT_NE(why, "") << c.spec;
        } else {
            ASSERT_NE(dev, nullptr) << c.spec << ": " << why;
            EXPECT_EQ(dev->describe(), c.name);
        }
    }
}

// An IPv6 loopback listener for the tests; -1 when the machine has no IPv6.
int listenIpv6Loopback(int& port) {
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin6_port);
    return fd;
}

TEST(Serial, ReachesAnIpv6Address) {
    int port = 0;
    int server = listenIpv6Loopback(port);
    if (server < 0) GTEST_SKIP() << "no IPv6 loopback here";
    std::string why;
    auto dev = makeSerialDevice("tcp:[::1]:" + std::to_string(port), why);
    ASSERT_NE(dev, nullptr) << why;
    ASSERT_TRUE(dev->open(9600)) << dev->problem();
    int peer = -1;
    for (int i = 0; i < 200 && peer < 0; ++i) {
        peer = net::acceptClient(server);
        if (peer < 0) usleep(5000);
    }
    ASSERT_GE(peer, 0);
    std::string hello = "cmd:";
    net::writeSome(peer, hello);
    for (int i = 0; i < 200 && dev->waiting() < 4; ++i) usleep(5000);
    EXPECT_EQ(dev->readAll(), "cmd:");
    net::closeFd(peer);
    net::closeFd(server);
}

// A peer that stops reading (a hung modem) never holds the program up: what it does not take
// waits in a bounded queue and goes on, in order, once it reads again. Only when the queue
// stays full for the stall limit is the link lost.
TEST(Serial, APeerThatStopsReadingNeverBlocksAWrite) {
    int bound = 0;
    std::string why;
    int server = net::listenLoopback(0, bound, why);
    ASSERT_GE(server, 0) << why;
    TcpSerial port("127.0.0.1", std::to_string(bound));
    double now = 100;
    port.setTimeSource([&] { return now; });
    std::vector<std::string> errors;
    port.onError = [&](const std::string& e) { errors.push_back(e); };
    ASSERT_TRUE(port.open(9600));
    int peer = -1;
    for (int i = 0; i < 200 && peer < 0; ++i) {
        peer = net::acceptClient(server);
        if (peer < 0) usleep(5000);
    }
    ASSERT_GE(peer, 0);
    // Small socket buffers, so that the queue fills after a few hundred kilobytes.
    int small = 4096;
    setsockopt(port.pollFd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);

    // Numbered lines until the queue is full and some are dropped; each write returns at once
    // (the old code waited a second on the first stalled write and then gave the link up).
    std::vector<std::string> sent;
    int lines = 0;
    for (; lines < 20000 && port.droppedSendBytes() < 10 * 1024; ++lines) {
        char line[64];
        std::snprintf(line, sizeof line, "line %06d of a long stream to a modem\r", lines);
        size_t before = port.droppedSendBytes();
        EXPECT_TRUE(port.write(line));
        if (port.droppedSendBytes() == before) sent.push_back(line);
    }
    EXPECT_EQ(port.link(), SerialPort::Link::Up);
    EXPECT_GT(port.droppedSendBytes(), 0u);
    EXPECT_LE(port.unsentBytes(), SerialPort::kSendLimit);
    EXPECT_GT(port.unsentBytes(), 0u);

    // Shorter than the limit: still up. The peer reads again and gets every accepted line.
    now += SerialPort::kStallLimit - 1;
    port.waiting();
    EXPECT_EQ(port.link(), SerialPort::Link::Up);
    std::string expected, got;
    for (const auto& l : sent) expected += l;
    for (int i = 0; i < 5000 && got.size() < expected.size(); ++i) {
        net::readSome(peer, got);
        port.waiting();
        usleep(200);
    }
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the accepted lines arrive whole and in order";
    EXPECT_TRUE(errors.empty());

    // It stops reading for good: lost once the queue has been full for the limit, not sooner.
    uint64_t dropped = port.droppedSendBytes();
    for (int i = 0; i < 20000 && port.droppedSendBytes() == dropped; ++i)
        port.write("more for a modem that reads no more\r");
    now += SerialPort::kStallLimit - 0.5;
    port.waiting();
    EXPECT_EQ(port.link(), SerialPort::Link::Up);
    now += 1;
    port.waiting();
    EXPECT_EQ(port.link(), SerialPort::Link::Down);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("send queue"), std::string::npos) << errors[0];
    EXPECT_FALSE(port.write("x\r"));
    net::closeFd(peer);
    net::closeFd(server);
}

// A port on a settable clock, recording what it reports.
struct Watched {
    ScriptedSerial port;
    double now = 1000;
    std::vector<std::string> errors;
    Watched() {
        port.setTimeSource([this] { return now; });
        port.onError = [this](const std::string& why) { errors.push_back(why); };
    }
    // Moves the clock on and looks at the port, as a main loop does.
    void at(double t) {
        now = t;
        port.waiting();
    }
};

TEST(Serial, AMissingDeviceIsReportedOnceAndTriedAgainAtGrowingIntervals) {
    Watched w;
    w.port.openFails = true;
    EXPECT_FALSE(w.port.open(9600));
    EXPECT_EQ(w.port.link(), SerialPort::Link::Down);
    ASSERT_EQ(w.errors, std::vector<std::string>{"scripted: no such device"});
    EXPECT_FALSE(w.port.write("lost\r"));
    // Tries 1, 2, 4, 8, 16 and then every 30 s after the last.
    std::vector<double> tries;
    for (double t = 1000; t <= 1200; t += 0.5) {
        int before = w.port.opens;
        w.at(t);
        if (w.port.opens > before) tries.push_back(t - 1000);
    }
    EXPECT_EQ(tries, (std::vector<double>{1, 3, 7, 15, 31, 61, 91, 121, 151, 181}));
    EXPECT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(w.port.restores(), 0u);

    w.port.openFails = false;
    w.at(1211);
    EXPECT_EQ(w.port.link(), SerialPort::Link::Up);
    EXPECT_EQ(w.port.restores(), 1u);
    EXPECT_TRUE(w.port.write("now\r"));
    EXPECT_EQ(w.port.written(), "now\r");
    EXPECT_EQ(w.errors.size(), 1u);
}

TEST(Serial, ALostLinkIsReportedOnceAndComesBackFastAfterEachOutage) {
    Watched w;
    ASSERT_TRUE(w.port.open(4800));
    EXPECT_EQ(w.port.restores(), 0u);
    for (int outage = 1; outage <= 2; ++outage) {
        double t0 = w.now;
        w.port.linkFails = true;
        w.at(t0);
        EXPECT_EQ(w.port.link(), SerialPort::Link::Down);
        EXPECT_EQ(w.errors.size(), static_cast<size_t>(outage));
        EXPECT_EQ(w.errors.back(), "scripted: device gone");
        EXPECT_EQ(w.port.problem(), "device gone");
        w.port.openFails = true;
        for (double t = t0; t < t0 + 20; t += 0.25) w.at(t);
        w.port.openFails = false;
        int opens = w.port.opens;
        w.at(t0 + 31);  // the tries were at +1, +3, +7 and +15 s; the next is at +31
        EXPECT_EQ(w.port.opens, opens + 1);
        EXPECT_EQ(w.port.link(), SerialPort::Link::Up);
        EXPECT_EQ(w.port.restores(), static_cast<unsigned>(outage));
        EXPECT_EQ(w.port.lastBaud, 4800);
        EXPECT_EQ(w.errors.size(), static_cast<size_t>(outage));
        w.now += 100;
    }
    w.port.close();
    w.port.linkFails = true;
    w.at(w.now + 100);
    EXPECT_EQ(w.port.link(), SerialPort::Link::Closed);
    EXPECT_EQ(w.errors.size(), 2u);
}

// Upper-cases what the device sends, wraps what the program writes, and says when it opened.
class Brackets : public LinkCodec {
  public:
    int opened_ = 0;
    std::string due;
    std::string prefix() const override { return "br:"; }
    void opened(Out& out) override {
        ++opened_;
        out.toDevice += "<hello>";
    }
    void fromDevice(std::string_view bytes, Out& out) override {
        for (char c : bytes) out.toProgram += static_cast<char>(std::toupper(c));
    }
    void fromProgram(std::string_view text, Out& out) override {
        out.toDevice += "[" + std::string(text) + "]";
        out.toProgram += "ok\r";
    }
    void poll(Out& out) override { out.toDevice += std::exchange(due, {}); }
};

TEST(Serial, ACodecSpeaksForTheProgramAndHearsEveryReopening) {
    Watched w;
    auto codec = std::make_unique<Brackets>();
    Brackets* b = codec.get();
    w.port.setCodec(std::move(codec));
    EXPECT_EQ(w.port.name(), "br:scripted");
    ASSERT_TRUE(w.port.open(9600));
    EXPECT_EQ(b->opened_, 1);
    EXPECT_EQ(w.port.takeWritten(), "<hello>");
    EXPECT_TRUE(w.port.write("cmd"));
    EXPECT_EQ(w.port.takeWritten(), "[cmd]");
    w.port.feed("abc");
    b->due = "beacon";
    EXPECT_EQ(w.port.readAll(), "ok\rABC");
    EXPECT_EQ(w.port.takeWritten(), "beacon");
    w.port.linkFails = true;
    w.at(w.now);
    w.at(w.now + 1);
    EXPECT_EQ(b->opened_, 2);
    EXPECT_EQ(w.port.takeWritten(), "<hello>");
}

}  // namespace
}  // namespace zolt::platform

namespace zolt::platform {
namespace {

using namespace net;

// A TCP peer that goes away and comes back on the same port: lost once, then restored, and
// writing to the vanished peer does not end the program.
TEST(Serial, ATcpPeerThatGoesAndComesBackIsFoundAgain) {
    int port = 0;
    std::string why;
    int server = listenLoopback(0, port, why);
    ASSERT_GE(server, 0) << why;
    TcpSerial tcp("127.0.0.1", std::to_string(port));
    double now = 0;
    tcp.setTimeSource([&] { return now; });
    std::vector<std::string> errors;
    tcp.onError = [&](const std::string& e) { errors.push_back(e); };
    ASSERT_TRUE(tcp.open(9600));
    int peer = -1;
    for (int i = 0; i < 200 && peer < 0; ++i) {
        peer = net::acceptClient(server);
        if (peer < 0) {
            std::vector<Watch> w{{server}};
            waitFor(w, 10);
        }
    }
    ASSERT_GE(peer, 0);
    closeFd(peer);
    closeFd(server);
    for (int i = 0; i < 100 && tcp.link() == SerialPort::Link::Up; ++i) {
        tcp.write("still there?\r");
        tcp.waiting();
        std::vector<Watch> none;
        waitFor(none, 5);
    }
    EXPECT_EQ(tcp.link(), SerialPort::Link::Down);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("tcp:127.0.0.1:" + std::to_string(port) + ": ", 0), 0u) << errors[0];

    // Nothing listens: each try fails quietly.
    for (int i = 0; i < 3; ++i) {
        now += 40;
        tcp.waiting();
    }
    EXPECT_NE(tcp.link(), SerialPort::Link::Up);
    EXPECT_EQ(errors.size(), 1u);

    int again = 0;
    server = listenLoopback(port, again, why);
    ASSERT_GE(server, 0) << why;
    now += 40;
    for (int i = 0; i < 200 && tcp.link() != SerialPort::Link::Up; ++i) {
        tcp.waiting();
        std::vector<Watch> none;
        waitFor(none, 5);
    }
    EXPECT_EQ(tcp.link(), SerialPort::Link::Up);
    EXPECT_EQ(tcp.restores(), 1u);
    EXPECT_EQ(errors.size(), 1u);
    closeFd(server);
}

TEST(Serial, NothingListeningIsReportedWithTheDeviceNamed) {
    int port = 0;
    std::string why;
    int server = listenLoopback(0, port, why);
    ASSERT_GE(server, 0) << why;
    closeFd(server);  // a port where nothing listens now
    TcpSerial tcp("127.0.0.1", std::to_string(port));
    std::vector<std::string> errors;
    tcp.onError = [&](const std::string& e) { errors.push_back(e); };
    EXPECT_FALSE(tcp.open(9600));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "tcp:127.0.0.1:" + std::to_string(port) + ": Connection refused");
    TtySerial tty("/dev/zolt-no-such-tty");
    tty.onError = [&](const std::string& e) { errors.push_back(e); };
    EXPECT_FALSE(tty.open(9600));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "/dev/zolt-no-such-tty: No such file or directory");
}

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

// Characters that wait unread in a port (a sensor between its polls) do not cut a wait short:
// only new input ends it early.
TEST(Serial, UnreadInputDoesNotEndAWait) {
    int master = -1, slave = -1;
    std::string path, why;
    ASSERT_TRUE(openPty(master, slave, path, why)) << why;
    auto clock = makeProgramClock("", 1, why);
    ASSERT_TRUE(clock) << why;
    SystemClock* c = clock.get();
    Platform io(std::move(clock), Files("/tmp"), std::make_unique<HeadlessDisplay>(),
                std::make_unique<RecordingSpeaker>(), std::make_unique<FakeShell>());
    auto tty = std::make_unique<TtySerial>(path);
    ASSERT_TRUE(tty->open(2400));
    io.setCom(2, std::move(tty));
    std::string out = "DDDD";
    writeSome(master, out);
    std::vector<Watch> none;
    waitFor(none, 50);  // the characters reach the line; nobody reads them
    double start = c->wallTime();
    for (int i = 0; i < 4; ++i) io.idle(0.05);
    EXPECT_GE(c->wallTime() - start, 0.15);
    EXPECT_EQ(io.com(2).readAll(), "DDDD");
    closeFd(master);
    closeFd(slave);
}

}  // namespace
}  // namespace zolt::platform
