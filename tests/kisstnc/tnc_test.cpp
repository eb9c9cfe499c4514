/*
 * Drives a simulated text-mode TNC through its serial side and checks what it prints, what it
 * stores and what it sends. Bytes go in with write(), a CR completes a line, and read() collects
 * the answer. In command mode a line changes or shows a setting and is answered with a prompt; in
 * converse mode it becomes a frame in the channel's log and prints nothing. Ctrl-C leads back to
 * command mode, so tests send it before commands when the mode is uncertain. Time moves only when
 * a test advances the manual clock, which makes beacons and command times exact.
 */
#include "kisstnc/tnc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/channel.h"

namespace zolt::tncsim {
namespace {

// A TNC set up as the station leaves it: no echo, lines ended by CR alone.
struct Quiet {
    // Members are built in the order declared: the channel takes the clock's address and the TNC
    // refers to the channel, so this order must stay.
    platform::ManualClock clock{1'800'000'000};
    Channel ch{&clock};
    Tnc tnc{ch, "N0CALL"};
    Quiet() {
        // Ctrl-C comes first so that the settings are taken as commands. It stands in a literal of
        // its own because the E of "Echo" is a hex digit and would be read as part of the \x
        // escape.
        tnc.write(
            "\x03"
            "Echo off\rAUTOLF off\r");
        // Discards the echo and prompts of the set-up, so that the first say() returns only its
        // own answer.
        tnc.read();
    }
    // Returns everything printed since the last read, so output left over from an earlier write()
    // would be mixed into the answer.
    std::string say(const std::string& line) {
        tnc.write(line + "\r");
        return tnc.read();
    }
};

TEST(SimTncCommands, AcceptsEveryInitialisationListSilently) {
    const std::vector<std::string> aea = {"EXP on", "ALFP off", "ACRD 0", "ALFD off", "MON 2"};
    const std::vector<std::string> tapr = {"EXP on",     "SCR 0",    "LFadd off",
                                           "AUTOLF off", "MCOM off", "MON ON"};
    const std::vector<std::string> common = {
        "Echo off",        "FLow off",  "PACLen 128",
        "MSTamp off",      "MRPT ON",   "HEA off",
        "DIGi on",         "B E 0",     "UN ZOLT VIA RELAY,WIDE",
        "MYCALL KB3XYZ-9", "~a",        "|a",
        "MAX 1",           "AX25 off",  "TXD 50",
        "MYA echo",        "MYA RELAY", "conv"};
    for (const auto* list : {&aea, &tapr}) {
        Quiet q;
        // The common list comes second because it ends in conv; a command after that would be sent
        // as text.
        for (const auto& lines : {*list, common}) {
            for (const auto& cmd : lines) {
                std::string reply = q.say(cmd);
                // No error text, and every command but conv answers with the prompt alone.
                EXPECT_EQ(reply, cmd == "conv" ? "" : "cmd:") << cmd;
            }
        }
        // Commands are given shortened and in mixed case, but settings are looked up by full
        // upper-case name: "MSTamp off" reads back as MSTAMP = OFF. Of the two MYA commands the
        // later one, RELAY, holds.
        EXPECT_EQ(q.tnc.mode(), Tnc::Mode::Converse);
        EXPECT_EQ(q.tnc.myCall(), "KB3XYZ-9");
        EXPECT_EQ(q.tnc.myAlias(), "RELAY");
        EXPECT_EQ(q.tnc.setting("MSTAMP"), "OFF");
        EXPECT_EQ(q.tnc.setting("MONITOR"), list == &aea ? "2" : "ON");
    }
}

TEST(SimTncCommands, EchoesTypedTextUntilEchoIsTurnedOff) {
    Channel ch;
    Tnc tnc(ch);
    EXPECT_EQ(tnc.read(), "");
    tnc.write("\x03");
    EXPECT_EQ(tnc.read(), "\r\ncmd:");
    tnc.write("MON ON\r");
    EXPECT_EQ(tnc.read(), "MON ON\r\ncmd:");
    tnc.write("Echo off\r");
    EXPECT_EQ(tnc.read(), "Echo off\r\ncmd:");  // the CR is echoed before the change
    tnc.write("MYCALL N0CALL\r");
    EXPECT_EQ(tnc.read(), "cmd:");
    // The line typed is MYCX, backspace, ALL, which leaves MYCALL, and with no argument that shows
    // the value. The literal is split because the A of "ALL" would extend the \x08 escape.
    tnc.write(
        "Echo ON\rMYCX\x08"
        "ALL\r");  // a backspace edits the typed line
    // "Echo ON" itself is not echoed, since echo was still off while it was typed; its bare prompt
    // comes first. The backspace is echoed as back, blank, back to wipe the X.
    EXPECT_EQ(tnc.read(), "cmd:MYCX\b \bALL\r\nMYCALL N0CALL\r\ncmd:");
}

// The station reads the path back from the first line of the answer to "UN ": it finds
// "ZOLT" from position 4 and takes the text from 9 characters after it.
std::string pathAsStationReadsIt(const std::string& reply) {
    std::string line = reply.substr(0, reply.find('\r'));
    size_t at = line.find("ZOLT", 3);
    // In "UNPROTO ZOLT VIA RELAY,WIDE" the name is at offset 8, so the path starts at 17. Without
    // a path the line is 12 long and 17 lies past its end; the size test then gives "" where
    // substr would throw.
    return at == std::string::npos || at + 9 > line.size() ? "" : line.substr(at + 9);
}

TEST(SimTncCommands, UnprotoReadBack) {
    struct Case {
        std::string set, reply, path;
    } cases[] = {
        {"UN ZOLT VIA RELAY,WIDE", "UNPROTO ZOLT VIA RELAY,WIDE\rcmd:", "RELAY,WIDE"},
        {"UNPROTO ZOLT VIA wide3-3 relay", "UNPROTO ZOLT VIA WIDE3-3,RELAY\rcmd:", "WIDE3-3,RELAY"},
        {"UNPROTO ZOLT", "UNPROTO ZOLT\rcmd:", ""},
        {"U SPCL V RELAY", "UNPROTO SPCL VIA RELAY\rcmd:", ""},
    };
    // The SPCL case has a path set, yet the station's way of reading finds none, because it looks
    // for ZOLT.
    for (const auto& c : cases) {
        Quiet q;
        EXPECT_EQ(q.say(c.set), "cmd:") << c.set;
        std::string reply = q.say("UN ");
        EXPECT_EQ(reply, c.reply) << c.set;
        EXPECT_EQ(pathAsStationReadsIt(reply), c.path) << c.set;
    }
}

TEST(SimTncCommands, BadValuesAreRefusedAndChangeNothing) {
    Quiet q;
    // Known values are set first, so that a refused command which still changed something would
    // show in the checks after the loop.
    q.say("UN ZOLT VIA RELAY");
    q.say("MYCALL KB3XYZ");
    const char* bad[] = {"UN ZOLT VIA BAD_CALL",
                         "UN ZOLT VIA",
                         "UN ZOLT VIA A,B,C,D,E,F,G,H,I",
                         "UN ZOLT RELAY",
                         "MYCALL TOOLONGCALL",
                         "MYCALL KB3XYZ-16",
                         "B E 120x",
                         "B E 999",
                         "ECHO maybe",
                         "PACLEN 300"};
    for (const char* cmd : bad) EXPECT_EQ(q.say(cmd), "?bad parameter\rcmd:") << cmd;
    EXPECT_EQ(q.tnc.unprotoText(), "UNPROTO ZOLT VIA RELAY");
    EXPECT_EQ(q.tnc.myCall(), "KB3XYZ");
    EXPECT_EQ(q.tnc.setting("ECHO"), "OFF");
    EXPECT_EQ(q.say("FROBNICATE"), "?EH\rcmd:");
    EXPECT_EQ(q.say("MCO on"), "?EH\rcmd:");  // MCOM or MCON: too short to tell
}

// Whatever follows a command word, the TNC answers (a value, "?bad parameter" or the prompt)
// and keeps going: one bad line must not take the shared channel down.
TEST(SimTncCommands, EveryCommandWithAwkwardArgumentsGetsAnAnswer) {
    const char* words[] = {"MYCALL", "MYA",  "U",     "B",    "BT",   "C",  "CONV", "K",    "D",
                           "M",      "E",    "F",     "P",    "MS",   "MR", "HEA",  "DIG",  "EXP",
                           "SCR",    "LF",   "AU",    "MCOM", "MCON", "MA", "MAX",  "AX",   "TX",
                           "BK",     "CONS", "CONO",  "CMS",  "CT",   "DA", "DW",   "FR",   "RE",
                           "PE",     "SL",   "PASSA", "NE",   "NO",   "CR", "X",    "TRAC", "8",
                           "ALFP",   "ACRD", "ALFD",  "MFI",  "MONM", "~a", "|a",   "ZZZ"};
    const std::string args[] = {"",
                                ",",
                                " , ",
                                ",,",
                                "E ,",
                                "E",
                                "EVERY ,,",
                                "V ,",
                                std::string(300, 'x'),
                                std::string(300, ',')};
    for (const char* w : words) {
        for (const auto& a : args) {
            // A new TNC for each pair keeps a mode or setting left by one command from affecting
            // the next.
            Quiet q;
            std::string reply = q.say(std::string(w) + " " + a);
            // Converse and connect change the mode; everything else ends with the prompt.
            if (q.tnc.mode() == Tnc::Mode::Command) {
                EXPECT_TRUE(reply.ends_with("cmd:")) << w << " [" << a << "] " << reply;
            }
            q.tnc.write("\x03");
            EXPECT_TRUE(q.tnc.read().ends_with("cmd:")) << w << " [" << a << "]";
        }
    }
}

TEST(SimTncCommands, TakesOperatorSettingsBackAtQuit) {
    Quiet q;
    const char* restore[] = {"ECHO ON",      "MCOM ON",   "BKONDEL ON",  "MSTAMP ON", "FLOW ON",
                             "HEADERLN OFF", "LFADD OFF", "SCREENLN 80", "AUTOLF ON"};
    for (const char* cmd : restore) {
        std::string reply = q.say(cmd);
        // Both error texts, "?EH" and "?bad parameter", hold a question mark. The answers are
        // searched, not compared, because echo is on after the first command and the typed line
        // comes back too.
        EXPECT_EQ(reply.find('?'), std::string::npos) << cmd << ": " << reply;
    }
    EXPECT_EQ(q.tnc.setting("MCOM"), "ON");
    EXPECT_EQ(q.tnc.setting("SCREENLN"), "80");
    // Echo and AUTOLF are on again: the line comes back, ended by CR LF.
    EXPECT_EQ(q.say("B E 120"), "B E 120\r\ncmd:");
}

TEST(SimTncCommands, RecordsEveryCommandWithItsTime) {
    platform::ManualClock clock;
    clock.setCivil(2026, 12, 20, 12, 0, 0);
    Channel ch(&clock);
    Tnc tnc(ch);
    tnc.write("\x03");
    clock.advance(0.04);
    tnc.write("EXP on\r");
    clock.advance(0.02);
    tnc.write("SCR 0\r\r");
    // Ctrl-C counts as an entry of its own, while the second CR after "SCR 0" ends an empty line
    // and is not recorded.
    ASSERT_EQ(tnc.commands().size(), 3u);
    EXPECT_EQ(tnc.commands()[0].line, "\x03");
    // Times are seconds since midnight: 12:00:00 is 12 * 3600 = 43200.
    EXPECT_DOUBLE_EQ(tnc.commands()[0].time, 43200);
    EXPECT_EQ(tnc.commands()[1].line, "EXP on");
    EXPECT_NEAR(tnc.commands()[1].time, 43200.04, 1e-6);
    EXPECT_EQ(tnc.commands()[2].line, "SCR 0");
    EXPECT_NEAR(tnc.commands()[2].time, 43200.06, 1e-6);
}

TEST(SimTncConverse, EachLineIsOneUnprotoFrame) {
    Quiet q;
    q.say("MYCALL KB3XYZ");
    q.say("UN ZOLT VIA RELAY,WIDE");
    q.say("conv");
    q.tnc.write("!3858.80N/07629.11W-first\r\n\rsecond\r");
    ASSERT_EQ(q.ch.log().size(), 2u);  // the LF is no text and the empty line sends nothing
    const Frame& f = q.ch.log()[0].frame;
    EXPECT_EQ(monitorLine(f, false), "KB3XYZ>ZOLT,RELAY,WIDE:!3858.80N/07629.11W-first");
    EXPECT_EQ(q.ch.log()[1].frame.info, "second");
    EXPECT_EQ(q.tnc.read(), "");  // no prompt in converse mode
}

TEST(SimTncConverse, CtrlCInsideTextDropsTheLineAndGivesCommandMode) {
    Quiet q;
    q.say("conv");
    q.tnc.write("half a li\x03zq\r");
    EXPECT_TRUE(q.ch.log().empty());
    EXPECT_EQ(q.tnc.mode(), Tnc::Mode::Command);
    // What followed the Ctrl-C was taken as a command.
    EXPECT_EQ(q.tnc.read(), "\rcmd:?EH\rcmd:");
    EXPECT_EQ(q.tnc.commands().back().line, "zq");
}

TEST(SimTncConverse, OverlongLinesAreCutAndNoiseIsHarmless) {
    Quiet q;
    q.say("conv");
    q.tnc.write(std::string(400, 'x') + "\r");
    ASSERT_EQ(q.ch.log().size(), 1u);
    EXPECT_EQ(q.ch.log()[0].frame.info.size(), Tnc::kLineLimit);
    // Serial noise: every byte value, many times over, in both modes.
    std::string noise;
    for (int round = 0; round < 20; ++round)
        for (int b = 0; b < 256; ++b) noise += static_cast<char>((b * 37 + round * 11) & 0xff);
    q.tnc.write(noise);
    q.tnc.write("\x03MYCALL KB3XYZ\r");
    EXPECT_EQ(q.tnc.myCall(), "KB3XYZ");
    for (const auto& lf : q.ch.log())
        for (char c : lf.frame.info) EXPECT_GE(static_cast<unsigned char>(c), 32);
}

TEST(SimTncBeacon, SendsItsBeaconTextEveryTenSecondsTimesTheCount) {
    Quiet q;
    q.say("BT ZOLT test beacon");
    q.say("UN ZOLT");
    q.say("B E 12");
    q.clock.advance(119);
    q.tnc.read();
    EXPECT_TRUE(q.ch.log().empty());
    q.clock.advance(1);
    q.tnc.read();
    ASSERT_EQ(q.ch.log().size(), 1u);
    EXPECT_EQ(monitorLine(q.ch.log()[0].frame, false), "N0CALL>ZOLT:ZOLT test beacon");
    q.say("B E 0");
    q.clock.advance(1000);
    q.tnc.read();
    EXPECT_EQ(q.ch.log().size(), 1u);
}

}  // namespace
}  // namespace zolt::tncsim
