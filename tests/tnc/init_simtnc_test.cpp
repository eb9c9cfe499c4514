// Start-up against the simulated TNC: what the TNC took in command mode, when it took it,
// the state it is left in, and the first beacon on the channel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/text.h"
#include "sim/sim_device.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

enum class Kind { Aea, Kam, Other };

struct InitCase {
    const char* name;
    Kind kind;
    bool hf;
    const char* baud;
    bool spcl = false;
};

// One command the TNC should receive: its text, and the wait before it in units of the
// 0.02 s command wait (already stretched for the baud rate) or in plain seconds.
struct Expected {
    std::string line;
    double units = 1;
    double plain = 0;
};

std::vector<Expected> expectedCommands(const InitCase& c) {
    std::vector<Expected> e;
    e.push_back({"\x03", 0});
    if (c.kind == Kind::Aea) {
        e.push_back({"\x03", 2});
        e.push_back({"\x03", 0});
        e.push_back({"EXP on", 0, 1.2});
        for (auto t : {"ALFP off", "ACRD 0", "ALFD off", "MON 2"}) e.push_back({t});
    } else {
        e.push_back({"EXP on", 2});
        for (auto t : {"SCR 0", "LFadd off", "AUTOLF off", "MCOM off", "MON ON"}) e.push_back({t});
    }
    for (auto t : {"Echo off", "FLow off", "PACLen 128", "MSTamp off", "MRPT ON", "HEA off",
                   "DIGi on", "B E 0"})
        e.push_back({t});
    e.push_back({c.spcl ? "UN SPCL VIA RELAY,WIDE" : "UN ZOLT VIA RELAY,WIDE"});
    e.push_back({"MYCALL N0ME"});
    if (c.hf) {
        if (c.kind == Kind::Kam) e.push_back({"~a"});
        for (auto t : {"MAX 1", "AX25 off", "TXD 50", "MYA echo"}) e.push_back({t});
    } else {
        if (c.kind == Kind::Kam) e.push_back({"|a"});
        e.push_back({"MYA RELAY"});
    }
    e.push_back({"conv"});
    return e;
}

struct SimStation {
    TestStation ts;
    Station& s = ts.st();
    tncsim::SimSerial* sim = nullptr;

    explicit SimStation(const InitCase& c) {
        tncsim::SimOptions opt;
        opt.quiet = true;
        opt.aea = c.kind == Kind::Aea;
        auto port = std::make_unique<tncsim::SimSerial>(ts.clock(), opt, "");
        sim = port.get();
        ts.io().setCom(1, std::move(port));
        auto& cfg = s.cfg;
        cfg.tncPort = "COM1:";
        cfg.tncPresent = true;
        cfg.tncBaud = c.baud;
        cfg.tncAea = c.kind == Kind::Aea;
        cfg.tncKam = c.kind == Kind::Kam;
        cfg.hfBand = c.hf;
        cfg.unprotoPath = "RELAY,WIDE";
        cfg.myCall = "N0ME     ";
        s.sw.spclOnly = c.spcl;
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    }
};

class InitOnSimTnc : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitOnSimTnc, CommandsWaitsAndResultingState) {
    const auto& c = GetParam();
    SimStation f(c);
    double t0 = f.s.now();
    openPorts(f.s);

    const double wait = 0.02 * (std::string(c.baud) == "2400" ? 4 : 1);
    constexpr double kTick = 0.002;  // the clock's own granularity in waits
    const auto& got = f.sim->tnc().commands();
    auto want = expectedCommands(c);
    std::vector<std::string> gotLines, wantLines;
    for (const auto& g : got) gotLines.push_back(g.line);
    for (const auto& w : want) wantLines.push_back(w.line);
    ASSERT_EQ(gotLines, wantLines);

    EXPECT_NEAR(got[0].time, t0, kTick);
    for (size_t i = 1; i < got.size(); ++i) {
        double gap = want[i].units * wait + want[i].plain;
        EXPECT_NEAR(got[i].time - got[i - 1].time, gap, kTick) << got[i].line;
    }
    // The last command's wait runs before the first beacon is scheduled.
    EXPECT_NEAR(f.s.tm.nextBeaconTime - got.back().time, wait + 2, kTick);

    auto& tnc = f.sim->tnc();
    EXPECT_EQ(tnc.mode(), tncsim::Tnc::Mode::Converse);
    EXPECT_EQ(tnc.myCall(), "N0ME");
    EXPECT_EQ(tnc.myAlias(), c.hf ? "ECHO" : "RELAY");
    EXPECT_EQ(f.s.op.myAlias, c.hf ? "ECHO" : "RELAY");
    EXPECT_EQ(tnc.unprotoDest(), c.spcl ? "SPCL" : "ZOLT");
    EXPECT_EQ(tnc.unprotoPath(), (std::vector<std::string>{"RELAY", "WIDE"}));
    // Monitored frames must reach the decoder one per line, without echo.
    EXPECT_EQ(tnc.setting("ECHO"), "OFF");
    EXPECT_EQ(tnc.setting("HEADERLN"), "OFF");
    EXPECT_EQ(tnc.setting("MRPT"), "ON");
    EXPECT_EQ(tnc.setting("BEACON"), "EVERY 0");
    if (c.kind != Kind::Aea) {
        EXPECT_EQ(tnc.setting("AUTOLF"), "OFF");
    }

    // The first beacon goes out from MYCALL to the unproto destination via the path.
    f.ts.clock().advance(f.s.tm.nextBeaconTime - f.s.now() + 0.5);
    sendBeacon(f.s);
    const tncsim::Frame* beacon = nullptr;
    for (const auto& lf : f.sim->channel().log())
        if (lf.frame.source == "N0ME") {
            beacon = &lf.frame;
            break;
        }
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->dest, c.spcl ? "SPCL" : "ZOLT");
    ASSERT_EQ(beacon->path.size(), 2u);
    EXPECT_EQ(beacon->path[0].call, "RELAY");
    EXPECT_EQ(beacon->path[1].call, "WIDE");
    EXPECT_EQ(beacon->info, "@201200/ZOLT 6.0 on line.");
    EXPECT_EQ(tnc.mode(), tncsim::Tnc::Mode::Converse);
    EXPECT_EQ(tnc.myCall(), "N0ME");
}

// With traffic on the channel the command-mode check before each beacon still finds the
// prompt: the TNC answers Ctrl-C, and an empty line, with its prompt at once.
TEST(CommandModeCheckOnSimTnc, FindsThePromptWhileTheChannelIsBusy) {
    TestStation ts;
    Station& s = ts.st();
    tncsim::SimOptions opt;  // the demo traffic
    auto port = std::make_unique<tncsim::SimSerial>(ts.clock(), opt, "");
    ts.io().setCom(1, std::move(port));
    s.cfg.tncPort = "COM1:";
    s.cfg.tncPresent = true;
    s.cfg.unprotoPath = "RELAY";
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    openPorts(s);
    int warnings = 0;
    for (int i = 0; i < 40; ++i) {
        ts.clock().advance(7.3);
        s.tncPort().readAll();  // what the station would have decoded meanwhile
        s.tnc.tncRxBuffer.clear();
        s.gfx().cls();
        s.op.lastKey = "X";
        sendBeacon(s);
        warnings += ts.screen().find("TNC not respondng") != std::string::npos;
    }
    EXPECT_EQ(warnings, 0);
}

// A prompt on the prompt row holds packet processing up; the frames heard meanwhile wait in
// the port when the next beacon drops the TNC to command mode. They come before its prompt,
// which must still be found, and they are decoded afterwards.
TEST(CommandModeCheckOnSimTnc, FindsThePromptBehindABacklogOfFrames) {
    TestStation ts;
    Station& s = ts.st();
    tncsim::SimOptions opt;  // the demo traffic
    auto port = std::make_unique<tncsim::SimSerial>(ts.clock(), opt, "");
    ts.io().setCom(1, std::move(port));
    s.cfg.tncPort = "COM1:";
    s.cfg.tncPresent = true;
    s.cfg.quiet = true;
    s.cfg.unprotoPath = "RELAY";
    s.cfg.myCall = "N0ME     ";
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    openPorts(s);
    flushTnc(s);
    int warnings = 0;
    size_t held = 0;
    for (int i = 0; i < 10; ++i) {
        for (int sec = 0; sec < 45; ++sec) {
            // The operator types; the port takes what the TNC prints, nothing is decoded.
            ts.clock().advance(1);
            s.tncPort().waiting();
        }
        s.gfx().cls();
        s.op.lastKey = "X";
        sendBeacon(s);
        warnings += ts.screen().find("TNC not respondng") != std::string::npos;
        held += s.tnc.heldFrames.size();
        receivePackets(s);
        EXPECT_FALSE(framesHeld(s));
    }
    EXPECT_EQ(warnings, 0);
    EXPECT_GT(held, 0u);
}

INSTANTIATE_TEST_SUITE_P(Tncs, InitOnSimTnc,
                         ::testing::Values(InitCase{"AeaVhf9600", Kind::Aea, false, "9600"},
                                           InitCase{"AeaVhf2400", Kind::Aea, false, "2400"},
                                           InitCase{"AeaHf9600", Kind::Aea, true, "9600"},
                                           InitCase{"AeaHf2400", Kind::Aea, true, "2400"},
                                           InitCase{"KamVhf9600", Kind::Kam, false, "9600"},
                                           InitCase{"KamVhf2400", Kind::Kam, false, "2400"},
                                           InitCase{"KamHf9600", Kind::Kam, true, "9600"},
                                           InitCase{"KamHf2400", Kind::Kam, true, "2400"},
                                           InitCase{"OtherVhf9600", Kind::Other, false, "9600"},
                                           InitCase{"OtherVhf2400", Kind::Other, false, "2400"},
                                           InitCase{"OtherHf9600", Kind::Other, true, "9600"},
                                           InitCase{"OtherHf2400", Kind::Other, true, "2400"},
                                           InitCase{"OtherVhfSpcl", Kind::Other, false, "9600",
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt::testing
