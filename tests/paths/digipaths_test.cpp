// Saved digipeater paths: saving, listing and selecting them, and the paths a TNC refuses.
#include "paths/digipaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "sim/sim_device.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"

namespace zolt::testing {
namespace {

// An empty answer means the path is accepted. The lists stand on both sides of the AX.25 limits:
// eight digipeaters pass and nine fail, SSID 15 passes and 16 fails, and a call of seven
// characters is too long. Comma, blank or both may separate two calls, but a tab may not, nor may
// a comma stand without a call on each side.
TEST(DigipathProblem, WhatATncTakes) {
    for (const char* good : {"RELAY", "WIDE,WIDE", "N0ABC-15,WIDE3-3", "relay", "RELAY WIDE",
                             "RELAY, WIDE", "A,B,C,D,E,F,G,H", "NONE", "none"})
        EXPECT_EQ(digipathProblem(good), "") << good;
    for (const char* bad :
         {"", "   ", "RELAY,", ",RELAY", "RELAY,,WIDE", "WIDE-16", "WIDE-", "ABCDEFG",
          "A,B,C,D,E,F,G,H,I", "RE*LAY", "RELAY;MYCALL X", "WIDE\tWIDE", "N0ABC-1-2"})
        EXPECT_NE(digipathProblem(bad), "") << bad;
    // NONE in either case means a direct path, so the VIA part is left out altogether.
    EXPECT_EQ(unprotoCommand("none"), "UNPROTO ZOLT");
    EXPECT_EQ(unprotoCommand("WIDE,WIDE"), "UNPROTO ZOLT VIA WIDE,WIDE");
}

class Digipaths : public ::testing::Test {
  protected:
    void SetUp() override { t.com1().open(9600); }
    // OPERATIONS Digipath and the keys after it.
    void digi(std::initializer_list<const char*> keys) {
        // The keys are queued first and a single keyboardStep then takes the whole sequence,
        // including what the Digipath prompt reads.
        t.key("O");
        t.key("D");
        for (const char* k : keys) t.key(k);
        keyboardStep(s);
    }
    // A slot is 64 columns wide and holds the key letter, a colon and the path. The letter fixes
    // the slot: N is 1, E is 2, W is 4, B is 9, D is 10, O is 12 and R is 13.
    std::string& slot(int i) { return s.cfg.DigipathSets[i]; }
    TestStation t;
    Station& s = t.st();
};

// V stores the path now in use under the key that follows. The key may be typed in lower case but
// is stored as a capital.
TEST_F(Digipaths, SaveUnderAKey) {
    s.cfg.unprotoPath = "RELAY";
    digi({"V", "r"});
    EXPECT_EQ(slot(13), padTo("R:RELAY", 64));
    EXPECT_EQ(rtrim(t.row(23)), " LOADED R:RELAY");

    s.cfg.unprotoPath = "WIDE,WIDE";
    digi({"V", "X"});  // no such key: nothing saved, the empty slot 0 shown
    EXPECT_EQ(rtrim(t.row(23)), " LOADED");
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(rtrim(slot(i)), "") << i;
    EXPECT_EQ(t.com1().written(), "") << "saving sends nothing";
}

TEST_F(Digipaths, ARefusedPathKeepsTheSlot) {
    slot(1) = padTo("N:RELAY", 64);
    // The third path has only eight digipeaters, which a TNC would take, but eight calls of 7
    // characters and seven commas make 63, and with "N:" in front 65, one more than the slot
    // holds.
    for (const char* path : {"RELAY,WIDE,WIDE,WIDE,WIDE,WIDE,WIDE,WIDE,WIDE", "WI*DE",
                             "N0ABC-1,N0ABC-2,N0ABC-3,N0ABC-4,N0ABC-5,N0ABC-6,N0ABC-7,N0ABC-8"}) {
        s.cfg.unprotoPath = path;
        digi({"V", "N"});
        EXPECT_EQ(slot(1), padTo("N:RELAY", 64)) << path;
        EXPECT_NE(t.row(23).find("DIGIPATH REFUSED"), std::string::npos) << path;
    }
}

TEST_F(Digipaths, SelectSendsThePathInCommandMode) {
    slot(9) = padTo("B:WIDE,WIDE", 64);
    slot(12) = padTo("O:NONE", 64);
    digi({"B"});
    // The control character brings the TNC into command mode and conv returns it to converse mode.
    // Taking the text also empties the log, so the next comparison sees only the second selection.
    EXPECT_EQ(t.com1().takeWritten(), "\x03UNPROTO ZOLT VIA WIDE,WIDE\rconv\r");
    EXPECT_EQ(s.cfg.unprotoPath, "WIDE,WIDE");
    EXPECT_NE(t.row(24).find("| VIA WIDE,WIDE"), std::string::npos);
    digi({"o"});
    EXPECT_EQ(t.com1().takeWritten(), "\x03UNPROTO ZOLT\rconv\r") << "NONE is no path";
}

TEST_F(Digipaths, NothingSentWithoutAGoodPath) {
    s.cfg.unprotoPath = "RELAY";
    digi({"E"});
    EXPECT_EQ(rtrim(t.row(23)),
              " NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.");
    // A hand-edited configuration: the slot stays as it is, the TNC hears nothing of it.
    slot(10) = padTo("D:RELAY\rMYCALL N0BAD", 64);
    digi({"D"});
    // A slot with its letter but no path after the colon counts as no path.
    slot(2) = padTo("E:", 64);
    digi({"E"});
    digi({"ENTER"});
    // Covers each selection above, since nothing took text out of the log in between. The carriage
    // return in slot 10 would end the UNPROTO line and let the rest run as a command of its own.
    EXPECT_EQ(t.com1().written(), "");
    EXPECT_EQ(s.cfg.unprotoPath, "RELAY");
    EXPECT_EQ(slot(10), padTo("D:RELAY\rMYCALL N0BAD", 64));
}

TEST_F(Digipaths, ListShowsTheUsedSlots) {
    slot(1) = padTo("N:RELAY", 64);
    slot(13) = padTo("R:WIDE,RELAY", 64);
    digi({"L"});
    EXPECT_EQ(s.op.currentScreen, "DIGipath");
    EXPECT_EQ(t.row(2).substr(2, 24), " DIGIPEATER PATHS SAVED ");
    // Used slots are listed in slot order without gaps: slot 13 follows slot 1 directly.
    EXPECT_EQ(rtrim(t.row(4)), "N:RELAY");
    EXPECT_EQ(rtrim(t.row(5)), "R:WIDE,RELAY");
    EXPECT_EQ(rtrim(t.row(6)), "");
}

// On the simulated channel: the next frame the station sends goes out through the new path.
TEST_F(Digipaths, TheNextFrameUsesTheSelectedPath) {
    std::string why;
    auto port = tncsim::makeSimSerial(t.clock(), "quiet,nodigi,call=N0ABC", why);
    ASSERT_TRUE(port) << why;
    // Taken before the move, as the station owns the port afterwards and the test still needs to
    // look inside it.
    auto* sim = port.get();
    t.io().setCom(1, std::move(port));
    s.tncPort().open(9600);
    // Starts from another path, so the text checked below can only come from the selection, and
    // leaves the TNC in converse mode, where text is sent as a frame.
    sim->tnc().write("UNPROTO ZOLT VIA RELAY\rconv\r");
    slot(4) = padTo("W:WIDE,N0XYZ-3", 64);
    digi({"W"});
    EXPECT_EQ(sim->tnc().unprotoText(), "UNPROTO ZOLT VIA WIDE,N0XYZ-3");
    sendTnc(s, "Test frame");
    ASSERT_FALSE(sim->channel().log().empty());
    const auto& f = sim->channel().log().back().frame;
    EXPECT_EQ(f.info, "Test frame");
    ASSERT_EQ(f.path.size(), 2u);
    EXPECT_EQ(f.path[0].call, "WIDE");
    EXPECT_EQ(f.path[1].call, "N0XYZ-3");
}

}  // namespace
}  // namespace zolt::testing
