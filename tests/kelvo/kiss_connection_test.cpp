// The weather node on a KISS link: a user station with a software modem of its own connects
// to the node's built-in TNC and asks for the weather, as over a text TNC.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kelvo/node_fixture.h"
#include "platform/serial.h"
#include "kisstnc/kiss_device.h"

namespace zolt::kelvo::testing {
namespace {

TEST(NodeOverKiss, AnswersWxOverAConnectionAndBye) {
    NodeFixture f;
    kisstnc::KissOptions opt;
    opt.device = "tcp:127.0.0.1:8001";
    f.tnc().setCodec(std::make_unique<kisstnc::KissCodec>(f.clock(), opt));
    f.node().startUp();
    f.tnc().takeWritten();
    auto* nodeTnc = static_cast<kisstnc::KissCodec*>(f.tnc().codec());
    std::string nodeCall = nodeTnc->tnc().myCall();

    platform::ScriptedSerial user;
    user.setCodec(std::make_unique<kisstnc::KissCodec>(f.clock(), opt));
    ASSERT_TRUE(user.open(9600));
    user.write("\x03" "Echo off\rAUTOLF off\rMYCALL N0USR\r");
    user.readAll();
    user.takeWritten();
    std::string seen;
    auto run = [&](int passes) {
        for (int i = 0; i < passes; ++i) {
            f.node().pass();
            std::string toUser = f.tnc().takeWritten();
            if (!toUser.empty()) user.feed(toUser);
            seen += user.readAll();
            std::string toNode = user.takeWritten();
            if (!toNode.empty()) f.tnc().feed(toNode);
        }
    };
    user.write("C " + nodeCall + "\r");
    run(20);
    ASSERT_NE(seen.find("*** CONNECTED to " + nodeCall + "\r"), std::string::npos) << seen;
    EXPECT_EQ(f.st().connected, 1);
    user.write("//WX\r");
    run(60);
    EXPECT_NE(seen.find("Standby for weather ...\r"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Rain Past 24 hrs:"), std::string::npos) << seen;
    EXPECT_EQ(f.st().accessCount, 1);
    user.write("//BYE\r");
    run(60);
    EXPECT_NE(seen.find("*** DISCONNECTED\r"), std::string::npos) << seen;
    EXPECT_EQ(f.st().connected, 0);
}

}  // namespace
}  // namespace zolt::kelvo::testing
