// Frames the TNC hears while the station talks to it in command mode: the TNC prints them
// among its replies (or glued onto its prompts), and each must reach the decoder once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "forms/text.h"
#include "platform/serial.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"
#include "sim/channel.h"
#include "kisstnc/tnc.h"

namespace zolt::testing {
namespace {

// The simulated TNC on a channel; a frame goes on the air right before or after the host's
// write that starts with the trigger, so the TNC prints it wherever it is in its replies.
class TappedTnc : public platform::SerialPort {
  public:
    explicit TappedTnc(platform::Clock& clock) : channel_(&clock), tnc_(channel_, "NOCALL") {}
    std::string describe() const override { return "tapped"; }
    kisstnc::Tnc& tnc() { return tnc_; }

    void arm(std::string trigger, bool before, kisstnc::Frame frame) {
        trigger_ = std::move(trigger);
        before_ = before;
        frame_ = std::move(frame);
        fired = false;
    }
    // Runs once at the first read after the trigger fired (an answer typed at a prompt).
    std::function<void()> afterFiring;
    bool fired = false;

  protected:
    bool doOpen(int) override { return true; }
    bool fill(std::string& rx) override {
        if (fired && afterFiring) std::exchange(afterFiring, {})();
        rx += tnc_.read();
        return true;
    }
    bool doWrite(std::string_view text) override {
        bool hit = !fired && !trigger_.empty() && text.starts_with(trigger_);
        if (hit && before_) fire();
        tnc_.write(text);
        if (hit && !before_) fire();
        return true;
    }

  private:
    void fire() {
        fired = true;
        channel_.transmit(frame_);
    }
    tncsim::Channel channel_;
    kisstnc::Tnc tnc_;
    std::string trigger_;
    bool before_ = false;
    kisstnc::Frame frame_;
};

kisstnc::Frame heardFrame() {
    kisstnc::Frame f;
    f.source = "N0OTH";
    f.dest = "ZOLT";
    f.path = {{"RELAY", true}};
    f.info = "!4851.20N/07310.40W-Heard meanwhile";
    return f;
}

struct TappedStation {
    TestStation ts;
    Station& s = ts.st();
    TappedTnc* port = nullptr;

    TappedStation() {
        auto p = std::make_unique<TappedTnc>(ts.clock());
        port = p.get();
        ts.io().setCom(1, std::move(p));
        auto& c = s.cfg;
        c.tncPort = "COM1:";
        c.tncPresent = true;
        c.quiet = true;
        c.unprotoPath = "RELAY";
        c.myCall = "N0ME     ";
        s.sw.xmitEnabled = false;
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    }
    void start() {
        openPorts(s);
        flushTnc(s);  // as the start-up does before the main loop
    }
    // The reception loop until the TNC has nothing more to say.
    void drain() {
        for (int i = 0; i < 20 && (framesHeld(s) || s.tncPort().waiting() > 0 ||
                                   !s.tnc.tncRxBuffer.empty());
             ++i)
            receivePackets(s);
    }
    int timesInView(const std::string& text) const {
        int n = 0;
        for (const auto& line : s.tab.ViewRing) n += line.find(text) != std::string::npos;
        return n;
    }
    std::string posit(const std::string& key) const {
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == key) return rtrim(s.tab.PositList[i]);
        return "";
    }
};

struct SequenceCase {
    const char* name;
    const char* trigger;
    bool before;        // the frame comes before the TNC's answer to the trigger
    bool armAtStart;    // armed before the TNC is set up (the start-up sequence)
    std::function<void(TappedStation&)> run;
};

void beacon(TappedStation& f) {
    f.s.op.lastKey = "X";
    sendBeacon(f.s);
}

void transmitNow(TappedStation& f) {
    f.s.op.lastKey = "X";
    transmitJob(f.s);
}

void changePath(TappedStation& f) {
    f.port->tnc().presetUnproto("ZOLT", {"RELAY", "WIDE"});
    f.port->afterFiring = [&f] { f.ts.key("ENTER"); };
    changeUnprotoPath(f.s);
}

const SequenceCase kSequences[] = {
    {"StartUp", "MYCALL", false, true, [](TappedStation&) {}},
    {"StartUpBeforeFlush", "conv", false, true, [](TappedStation&) {}},
    {"Reinitialisation", "conv", false, false, [](TappedStation& f) { initTnc(f.s); }},
    {"BeaconCommandMode", "\x03", false, false, beacon},
    {"BeaconBeforePrompt", "\x03", true, false, beacon},
    {"BeaconEmptyLine", "\r", false, false, beacon},
    {"BeaconMycall", "MYCALL", false, false, beacon},
    {"BeaconDisconnect", "D\r", false, false, beacon},
    {"BeaconTncBeaconText", "BT /", false, false,
     [](TappedStation& f) {
         f.s.tnc.pendingTncCommand = "BT /201200/4903.50N/07201.75W-000/000Home";
         beacon(f);
     }},
    {"BeaconConverse", "conv", false, false, beacon},
    {"PositionReport", "@", false, false, transmitNow},
    // A query heard: the answer goes out at the next transmit pass of the main loop.
    {"QueryAnswer", "MYCALL", false, false,
     [](TappedStation& f) {
         f.s.sw.xmitEnabled = true;
         processLine(f.s, "N0QRY>ZOLT:?ZOLT?");
         for (double end = f.s.now() + 120; f.s.now() < end && !f.port->fired;)
             if (!mainLoopPass(f.s)) f.s.io.idle(0.05);
         f.s.sw.xmitEnabled = false;
     }},
    // The path the TNC has is read back, whatever comes before or after it.
    {"UnprotoPath", "UN ", true, false, changePath},
    {"UnprotoPathAnswer", "UN ", false, false, changePath},
};

class FrameDuringSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(FrameDuringSequence, ReachesTheDecoderOnceAndTheRepliesStillCount) {
    const auto& c = GetParam();
    TappedStation f;
    if (c.armAtStart) f.port->arm(c.trigger, c.before, heardFrame());
    f.start();
    f.drain();
    if (!c.armAtStart) {
        f.ts.clock().advance(30);
        f.port->arm(c.trigger, c.before, heardFrame());
        f.ts.clock().advance(30);
        f.s.gfx().cls();
    }
    c.run(f);
    ASSERT_TRUE(f.port->fired) << "the sequence never sent " << c.trigger;
    f.drain();

    EXPECT_EQ(f.timesInView("N0OTH>ZOLT,RELAY*:!4851.20N"), 1);
    EXPECT_EQ(f.posit("N0OTH     "),
              "N0OTH     " + f.s.op.rxStamp + "!******/4851.20N/07310.40W-Heard meanwhile");
    // The replies were still told from the frame.
    EXPECT_EQ(f.ts.screen().find("TNC not respondng"), std::string::npos);
    EXPECT_EQ("UNPROTO ZOLT VIA " + f.s.cfg.unprotoPath, f.port->tnc().unprotoText());
    EXPECT_EQ(f.port->tnc().mode(), kisstnc::Tnc::Mode::Converse);
}

INSTANTIATE_TEST_SUITE_P(Sequences, FrameDuringSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolt::testing
