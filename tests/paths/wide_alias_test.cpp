// SETUP WIDE, and the path advice before the U prompt.
#include "paths/wide_alias.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/keyboard.h"
#include "forms/text.h"
#include "paths/path_advice.h"
#include "sim/sim_device.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

class WideAlias : public ::testing::Test {
  protected:
    // Puts a simulated TNC on COM1 and leaves it as a running station would find it. The \x03
    // stands in a string literal of its own because a hex escape takes in every hex digit after it
    // and would swallow the E and C of ECHO.
    void SetUp() override {
        std::string why;
        auto port = tncsim::makeSimSerial(t.clock(), "quiet,nodigi,call=N0ABC", why);
        ASSERT_TRUE(port) << why;
        sim = port.get();
        t.io().setCom(1, std::move(port));
        s.tncPort().open(9600);
        // As the initialisation leaves it: no echo, converse mode.
        sim->tnc().write(
            "\x03"
            "ECHO OFF\rconv\r");
        // Marks where the set-up ends in the TNC's list of commands, so that commands() can leave
        // out the ECHO OFF and conv above.
        before = sim->tnc().commands().size();
        // Counted from 1, as cols and colsFrom do, column 45 is where 000/000 starts, right after
        // the symbol in column 44. The tests look there to see whether the text was replaced.
        s.tab.PositList[0] =
            padTo("N0ABC     201200 @201200/3858.80N/07628.80W-000/000Home near the creek", 80);
    }
    // The commands the simulated TNC took from the procedure.
    std::vector<std::string> commands() {
        // Nothing is reset between calls: the list covers the whole test so far, so an empty
        // result after several answers speaks for each of them.
        std::vector<std::string> out;
        const auto& all = sim->tnc().commands();
        for (size_t i = before; i < all.size(); ++i) out.push_back(all[i].line);
        return out;
    }
    // Queues the whole dialogue, ALT-S, W, the answer and ENTER, before the one keyboardStep that
    // works through it.
    void answer(const char* a) {
        t.key("ALT-S");
        t.key("W");
        t.type(a);
        t.key("ENTER");
        keyboardStep(s);
    }
    TestStation t;
    Station& s = t.st();
    tncsim::SimSerial* sim = nullptr;
    size_t before = 0;
};

TEST_F(WideAlias, YesSetsTheAliasInTheTnc) {
    // Starts from the map, so that the change of screen below is really the procedure's own.
    s.op.currentScreen = "MAP";
    answer("Y");
    EXPECT_EQ(s.op.currentScreen, "OTHR") << "stations heard meanwhile are not plotted over it";
    // The alias can only be set in command mode, so the procedure must enter it first and go back
    // to converse mode last; otherwise later frames would be read as commands.
    EXPECT_EQ(commands(), (std::vector<std::string>{"\x03", "MYA WIDE", "conv"}));
    EXPECT_EQ(sim->tnc().myAlias(), "WIDE");
    EXPECT_EQ(sim->tnc().mode(), tncsim::Tnc::Mode::Converse);
    EXPECT_EQ(s.op.myAlias, "WIDE");
    // The new text replaces everything from column 45 on, the 000/000 included.
    EXPECT_EQ(rtrim(colsFrom(s.tab.PositList[0], 45)), "WIDE area ZOLT digi (manually set)");
    EXPECT_EQ(t.row(3), padTo(" You may now set your ALIAS to WIDE for this session. As long as "
                              "you never hit",
                              80));
    EXPECT_EQ(t.row(18).substr(1, 63),
              "PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N) Y");
    EXPECT_EQ(rtrim(t.row(20)),
              " YOU ARE NOW WIDE!  To change back from WIDE, please TALK to "
              "TNC using Ctrl-T");
}

// The answer must be exactly one capital Y: the small letter, an empty answer and even YES count
// as no. The alias stays RELAY and the own line keeps its text.
TEST_F(WideAlias, AnythingButCapitalYChangesNothing) {
    for (const char* a : {"y", "", "N", "YES"}) {
        answer(a);
        EXPECT_TRUE(commands().empty()) << a;
        EXPECT_EQ(s.op.myAlias, "RELAY") << a;
        EXPECT_EQ(cols(s.tab.PositList[0], 45, 51), "000/000") << a;
    }
}

TEST_F(WideAlias, WaitsStretchAtLowBaudRates) {
    // Set before the procedure runs, since the rate is what stretches its waits. Unstretched they
    // would add up to 0.06 s, far below the 0.48 s expected.
    s.cfg.tncBaud = "1200";
    double start = s.now();
    answer("Y");
    // Three waits of 0.02 s, each stretched to 0.16 s at 1200 baud.
    EXPECT_NEAR(s.now() - start, 3 * 0.16, 0.06);
}

TEST(PathAdvice, ByBand) {
    TestStation t;
    Station& s = t.st();
    showPathAdvice(s);
    EXPECT_EQ(s.op.currentScreen, "VIA");
    EXPECT_EQ(rtrim(t.row(1)), " UNPROTO DIGIPEATER CONSIDERATIONS:");
    EXPECT_EQ(rtrim(t.row(13)),
              " be widely separated.  Use the TAB key to show your current "
              "UNPROTO path.");
    EXPECT_EQ(rtrim(t.row(15)),
              " NEW NETS   - Set VIA path to CALL,RELAY to get broader coverage beyond CALL.");
    EXPECT_EQ(rtrim(t.row(22)),
              " This allows you to select the best path (minimum QRM) with a single keystroke!");
    // The second call draws over the first on the same screen. The whole of row 15 is compared, so
    // nothing of the advice for the other band may remain.
    s.cfg.hfBand = true;
    showPathAdvice(s);
    EXPECT_EQ(rtrim(t.row(15)),
              " ON HF - On HF, ZOLT sets all aliases to ECHO, so that users with RELAY still");
    EXPECT_EQ(rtrim(t.row(19)),
              " CRISIS- Go via ECHO.  But ONLY for emergency or ABSOLUTE necessity!");
}

TEST_F(WideAlias, KeyUShowsTheAdviceAndRefusesABadPath) {
    auto pathPrompt = [&](const char* typed) {
        t.key("U");
        t.type(typed);
        t.key("ENTER");
        keyboardStep(s);
    };
    // Nine digipeaters; then eight that do not fit on the row and would go out cut short.
    for (const char* typed : {"A,B,C,D,E,F,G,H,I", "WIDE1-1,WIDE2-2,WIDE3-3,WIDE4-4,WIDE5-5"}) {
        // The second path names five digipeaters, which is within the eight a TNC takes, so it is
        // its 39 characters that get it refused and not the count.
        pathPrompt(typed);
        EXPECT_EQ(rtrim(t.row(3)).substr(0, 30), " ZOLT sets your ALIAS to RELAY");
        // UNPROTO CQ is what the simulated TNC holds before anything sets a path, so it shows that
        // neither refused path arrived.
        EXPECT_EQ(sim->tnc().unprotoText(), "UNPROTO CQ") << "the TNC keeps its path";
        for (const auto& c : commands()) EXPECT_EQ(c.find("UNPROTO ZOLT"), std::string::npos) << c;
    }
    // A good path typed at the same prompt after two refusals reaches the TNC and is also kept in
    // the configuration.
    pathPrompt("WIDE,WIDE");
    EXPECT_EQ(sim->tnc().unprotoText(), "UNPROTO ZOLT VIA WIDE,WIDE");
    EXPECT_EQ(s.cfg.unprotoPath, "WIDE,WIDE");
}

}  // namespace
}  // namespace zolt::testing
