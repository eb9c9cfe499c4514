/*
 * Checks how the options shared by the instruments are read from a command line, and how a server
 * opens the address they give. InstrumentArgs takes one option per call and reports a refused
 * value through a message. The last test hands its default host to StreamServer, so the loopback
 * default is checked both as text and as an address really listened on.
 */
#include "platform/wx_net.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolt::platform {
namespace {

TEST(InstrumentArgs, TakesTheSharedOptionsAndTheirValues) {
    std::vector<std::string> args = {"--listen", "7003",    "--bearing", "90",
                                     "--pty",    "--count", "5",         "--stdout"};
    InstrumentArgs a;
    std::vector<std::string> left;
    // take() leaves i on the last word it used, so ++i steps past a value such as 7003 and it
    // never reaches left.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string why;
        if (!a.take(args, i, why)) left.push_back(args[i]);
        EXPECT_EQ(why, "");
    }
    EXPECT_EQ(left, (std::vector<std::string>{"--bearing", "90"}));
    EXPECT_TRUE(a.listen && a.pty && a.toStdout);
    EXPECT_EQ(a.port, 7003);
    EXPECT_EQ(a.count, 5);

    // A bad or missing value still returns true: the option was recognised, and only the message
    // tells that it was refused. False is for words that belong to the caller.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--listen", "70000"},
                                         {"--listen", "x"},
                                         {"--listen"},
                                         {"--count", "-1"},
                                         {"--count", "5s"}}) {
        size_t i = 0;
        std::string why;
        InstrumentArgs b;
        EXPECT_TRUE(b.take(bad, i, why));
        EXPECT_NE(why, "") << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
}

// An instrument serves only this machine unless it is told an address.
TEST(InstrumentArgs, ListenAddressIsLoopbackUnlessGiven) {
    struct Case {
        const char* value;
        const char* host;  // empty: refused
        int port;
    };
    // An IPv6 address needs brackets and a port: without them the last colon of ::1:7003 could
    // belong to either part.
    const Case cases[] = {
        {"7003", "127.0.0.1", 7003},
        {"0", "127.0.0.1", 0},
        {"0.0.0.0:7003", "0.0.0.0", 7003},
        {"[::1]:0", "::1", 0},
        {"[::]:7003", "::", 7003},
        {"localhost:7003", "localhost", 7003},
        {"::1:7003", "", 0},
        {"[::1]", "", 0},
        {":7003", "", 0},
        {"host:x", "", 0},
        {"host:70000", "", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--listen", c.value};
        InstrumentArgs a;
        size_t i = 0;
        std::string why;
        EXPECT_TRUE(a.take(args, i, why)) << c.value;
        if (*c.host == '\0') {
            EXPECT_NE(why, "") << c.value;
            continue;
        }
        EXPECT_EQ(why, "") << c.value;
        EXPECT_EQ(i, 1u) << c.value;
        EXPECT_EQ(a.host, c.host) << c.value;
        EXPECT_EQ(a.port, c.port) << c.value;
    }
}

TEST(StreamServer, ListensOnTheAddressItIsGiven) {
    InstrumentArgs defaults;
    StreamServer local;
    std::string why;
    // Port 0 lets the system pick a free port, so the test cannot collide with another program;
    // port() then gives the real one.
    ASSERT_TRUE(local.listen(defaults.host, 0, why)) << why;
    EXPECT_EQ(local.address(), "127.0.0.1");
    EXPECT_GT(local.port(), 0);

    StreamServer every;
    ASSERT_TRUE(every.listen("0.0.0.0", 0, why)) << why;
    EXPECT_EQ(every.address(), "0.0.0.0");

    StreamServer taken;
    // local must still be listening here, since its port being in use is what makes this call
    // fail.
    EXPECT_FALSE(taken.listen("127.0.0.1", local.port(), why));
    EXPECT_NE(why.find(std::to_string(local.port())), std::string::npos) << why;
    StreamServer nowhere;
    EXPECT_FALSE(nowhere.listen("192.0.2.1", 0, why));  // not an address of this machine
    EXPECT_NE(why, "");
}

}  // namespace
}  // namespace zolt::platform
