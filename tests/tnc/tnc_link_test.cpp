/*
 * Drives the TNC link through a scripted port: a test fills the port's incoming text or its
 * replies, calls one of the link's functions, then compares what was written, and in places when,
 * with the bytes and waits expected. Times are differences of the station's own clock. The reading
 * tests also check the state that successive reads share: the queue of held frames with its byte
 * count, and the receive buffer with an unfinished line. Loops over cases build a new fixture for
 * each case, so writes, keys and buffers do not carry over.
 */
#include "tnc/tnc_link.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "station/error_trap.h"
#include "tnc_fixture.h"

namespace zolt::testing {
namespace {

// A TNC, band and speed with the outcome expected of initialisation. The commands stand in the
// order of sending, each with its closing CR, because the test compares the whole list.
struct InitCase {
    const char* name;
    bool aea, kam, hf;
    std::string baud;
    std::vector<std::string> commands;  // after the first Ctrl-C (and the AEA pair)
    std::string alias;
};

// Sent in each case between the TNC's own list and the closing commands. RELAY and N0ME come from
// settings that the cases leave as the fixture has them.
const std::vector<std::string> kCommon = {
    "Echo off\r", "FLow off\r", "PACLen 128\r", "MSTamp off\r",        "MRPT ON\r",
    "HEA off\r",  "DIGi on\r",  "B E 0\r",      "UN ZOLT VIA RELAY\r", "MYCALL N0ME\r"};

// The first list is taken by value, so the shared constant is copied and stays whole for the next
// case. The order of the arguments is the order of sending.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b,
                              const std::vector<std::string>& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The KAM cases start with this list too; they differ from the other TNCs only in the closing
// commands.
const std::vector<std::string> kOther = {"EXP on\r",     "SCR 0\r",    "LFadd off\r",
                                         "AUTOLF off\r", "MCOM off\r", "MON ON\r"};
const std::vector<std::string> kAea = {"EXP on\r", "ALFP off\r", "ACRD 0\r", "ALFD off\r",
                                       "MON 2\r"};

class InitSequence : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitSequence, CommandsAndWaits) {
    const auto& c = GetParam();
    TncFixture f;
    f.s.cfg.tncAea = c.aea;
    f.s.cfg.tncKam = c.kam;
    f.s.cfg.hfBand = c.hf;
    f.s.cfg.tncBaud = c.baud;
    // Puts known text in columns 45 to 48 of the station's own line, so that the dots found there
    // at the end must have been written by initTnc.
    putCols(f.s.tab.PositList[0], 45, "wide");
    double t0 = f.s.now();
    initTnc(f.s);
    const auto& w = f.tnc->writes;
    // The short waits grow with the slower line: at 2400 baud 0.04 s becomes 0.16 s and 0.02 s
    // becomes 0.08 s.
    double unit = c.baud == "2400" ? 4 : 1;
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0].text, "\x03");
    EXPECT_DOUBLE_EQ(w[0].time, t0);
    constexpr double kTick = 0.002;  // the clock's own granularity in waits
    // Index of the first write that is a command: 1 after the single Ctrl-C, 2 when the AEA pair
    // comes between.
    size_t first = 1;
    if (c.aea) {
        EXPECT_EQ(w[1].text, "\x03\x03");
        EXPECT_NEAR(w[1].time - w[0].time, 0.04 * unit, kTick);
        // This pause is not multiplied by unit; it is 1.2 s at either speed.
        EXPECT_NEAR(w[2].time - w[1].time, 1.2, kTick);
        first = 2;
    } else {
        EXPECT_NEAR(w[1].time - w[0].time, 0.04 * unit, kTick);
    }
    std::vector<std::string> got;
    for (size_t i = first; i < w.size(); ++i) {
        got.push_back(w[i].text);
        // The wait before the first command was checked above and has another length, so the even
        // spacing is tested from the second command on.
        if (i > first) {
            EXPECT_NEAR(w[i].time - w[i - 1].time, 0.02 * unit, kTick) << w[i].text;
        }
    }
    // One comparison of the whole list catches a command that is missing, added or out of order.
    EXPECT_EQ(got, c.commands);
    EXPECT_EQ(f.s.op.myAlias, c.alias);
    EXPECT_EQ(mid(f.s.tab.PositList[0], 45, 4), "....");
    // Columns 60 to 80 of the top row, where tncSendStep shows its notice, must be blank once
    // initialisation is over.
    EXPECT_EQ(f.ts.row(1).substr(59, 21), std::string(21, ' '));
}

// HF adds three commands before the alias and changes the alias from RELAY to ECHO. A KAM first
// gets "|a" on VHF or "~a" on HF. The first field becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tncs, InitSequence,
    ::testing::Values(InitCase{"OtherVhf9600", false, false, false, "9600",
                               join(kOther, kCommon, {"MYA RELAY\r", "conv\r"}), "RELAY"},
                      InitCase{"OtherVhf2400", false, false, false, "2400",
                               join(kOther, kCommon, {"MYA RELAY\r", "conv\r"}), "RELAY"},
                      InitCase{"Aea9600", true, false, false, "9600",
                               join(kAea, kCommon, {"MYA RELAY\r", "conv\r"}), "RELAY"},
                      InitCase{"Aea2400", true, false, false, "2400",
                               join(kAea, kCommon, {"MYA RELAY\r", "conv\r"}), "RELAY"},
                      InitCase{"KamVhf9600", false, true, false, "9600",
                               join(kOther, kCommon, {"|a\r", "MYA RELAY\r", "conv\r"}), "RELAY"},
                      InitCase{"KamHf2400", false, true, true, "2400",
                               join(kOther, kCommon,
                                    {"~a\r", "MAX 1\r", "AX25 off\r", "TXD 50\r", "MYA echo\r",
                                     "conv\r"}),
                               "ECHO"},
                      InitCase{"OtherHf9600", false, false, true, "9600",
                               join(kOther, kCommon,
                                    {"MAX 1\r", "AX25 off\r", "TXD 50\r", "MYA echo\r", "conv\r"}),
                               "ECHO"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TncLink, SpecialModeChangesTheUnprotoDestination) {
    TncFixture f;
    f.s.sw.spclOnly = true;
    f.s.cfg.unprotoPath = "WIDE2-2";
    initTnc(f.s);
    // The CR in front of UN ties the match to the start of a command, right after the end of the
    // one before.
    EXPECT_NE(f.tnc->all().find("\rUN SPCL VIA WIDE2-2\r"), std::string::npos);
}

TEST(TncLink, ConverseTextNeverCarriesControlCharacters) {
    TncFixture f;
    // The literal is split after \x03 because "c" and "d" are hex digits and would be read into
    // the escape. Each of the five control characters becomes one blank, so CR LF leaves two, and
    // sendTnc adds the closing CR itself.
    sendTnc(f.s, std::string("ab\x03"
                             "cd\r\nef\x1b\x7f",
                             11));
    // The raw call is the way to send a real control character: it goes out unchanged and without
    // a CR.
    sendTncRaw(f.s, "\x03");
    ASSERT_EQ(f.tnc->writes.size(), 2u);
    EXPECT_EQ(f.tnc->writes[0].text, "ab cd  ef  \r");
    EXPECT_EQ(f.tnc->writes[1].text, "\x03");
}

TEST(TncLink, ReadLineSplitsAtCrAndDropsTheLf) {
    TncFixture f;
    f.tnc->incoming = "\r\n first\r\nsecond\rpart";
    // The CR at the very start ends an empty line. The LF after it is dropped by the next read,
    // which still keeps the blank before "first".
    EXPECT_EQ(readTncLine(f.s, 1), "");
    EXPECT_EQ(readTncLine(f.s, 1), " first");
    EXPECT_EQ(readTncLine(f.s, 1), "second");
    double t0 = f.s.now();
    // No CR follows "part", so the read waits its full second and then returns what it has.
    EXPECT_EQ(readTncLine(f.s, 1), "part");
    EXPECT_NEAR(f.s.now() - t0, 1, 0.06);
    t0 = f.s.now();
    // With nothing left to read, the empty result comes only after the whole time given, here 4 s.
    EXPECT_EQ(readTncLine(f.s, 4), "");
    EXPECT_NEAR(f.s.now() - t0, 4, 0.06);
}

// What the TNC printed, how a reply read splits it: the reply, the frames held for the
// decoder, and what stays for the next read.
struct ReplyCase {
    const char* name;
    const char* incoming;
    std::string reply;
    std::vector<std::string> held;
    std::string left;
};

// A line counts as a frame when a short source, a ">" and a later ":" open it; the ten characters
// of N0ABCDEFGH are too many. Prompts glued to the front of a frame are cut off:
// "cmd:cmd:cmd:N0ABC>ZOLT:>one" is held as "N0ABC>ZOLT:>one". An answer is returned at its CR and
// the prompt behind it stays unread, while a prompt with only frames after it is itself the reply.
const ReplyCase kReplies[] = {
    {"PromptOnly", "cmd:", "cmd:", {}, ""},
    {"Answer", "UNPROTO ZOLT VIA RELAY\rcmd:", "UNPROTO ZOLT VIA RELAY", {}, "cmd:"},
    {"NotUnderstood", "?EH\rcmd:", "?EH", {}, "cmd:"},
    {"FrameBeforeTheAnswer",
     "N0ABC>ZOLT,RELAY*:>On the air\rMYCALL N0ME\r",
     "MYCALL N0ME",
     {"N0ABC>ZOLT,RELAY*:>On the air"},
     ""},
    {"FramesGluedToPiledPrompts",
     "cmd:cmd:cmd:N0ABC>ZOLT:>one\rpms:N0DEF-7>ZOLT:>two\rcmd:",
     "cmd:",
     {"N0ABC>ZOLT:>one", "N0DEF-7>ZOLT:>two"},
     ""},
    {"LineEndBeforeAFrame",
     "\r\nN0ABC>ZOLT:>one\r\nUNPROTO ZOLT\r",
     "UNPROTO ZOLT",
     {"N0ABC>ZOLT:>one"},
     ""},
    {"AeaHeader", "N0ABC>RELAY*>ZOLT:>aea\rcmd:", "cmd:", {"N0ABC>RELAY*>ZOLT:>aea"}, ""},
    // Still arriving when the time is up: read whole later.
    {"FrameCutByTheTimeout", "cmd:N0ABC>ZOLT,RE", "cmd:", {}, "N0ABC>ZOLT,RE"},
    {"AnswerCutByTheTimeout", "cmd:MYCALL N0", "cmd:MYCALL N0", {}, ""},
    {"NoFrame", "*** CONNECTED to N0ABC\r", "*** CONNECTED to N0ABC", {}, ""},
    {"TooLongASource", "N0ABCDEFGH>ZOLT:>x\rcmd:", "N0ABCDEFGH>ZOLT:>x", {}, "cmd:"},
    // A server link answers at once and goes on with frames: no prompt of its own follows.
    {"PromptThenOnlyFrames",
     "cmd:N0ABC>ZOLT:>one\rN0DEF>ZOLT:>two\r",
     "cmd:",
     {"N0ABC>ZOLT:>one", "N0DEF>ZOLT:>two"},
     ""},
};

TEST(TncReply, FramesAmongTheRepliesAreHeldInOrder) {
    for (const auto& c : kReplies) {
        TncFixture f;
        f.tnc->incoming = c.incoming;
        EXPECT_EQ(readTncReply(f.s, 1), c.reply) << c.name;
        std::vector<std::string> held(f.s.tnc.heldFrames.begin(), f.s.tnc.heldFrames.end());
        EXPECT_EQ(held, c.held) << c.name;
        // The rest may lie in the station's buffer or still in the port. Joining both checks that
        // no text is lost, without fixing how far the read went ahead.
        EXPECT_EQ(f.s.tnc.tncRxBuffer + f.s.tncPort().readAll(), c.left) << c.name;
    }
}

// A thousand lines a second from a server link: what arrives during one reply read is held
// whole, the prompt read in no time.
TEST(TncReply, AFloodOfFramesIsHeldWhole) {
    TncFixture f;
    std::string flood = "cmd:";
    std::vector<std::string> frames;
    for (int i = 0; i < 2000; ++i) {
        // The running number makes each frame different, so one that is lost, doubled or out of
        // place shows in the comparison.
        frames.push_back("N" + std::to_string(i % 10) + "XYZ>ZOLT,TCPIP*,qAC,T2TEST:>status " +
                         std::to_string(i));
        flood += frames.back() + "\r";
    }
    f.tnc->incoming = flood;
    double t0 = f.s.now();
    EXPECT_EQ(readTncReply(f.s, 1), "cmd:");
    // Well below the 1 s allowed, so the prompt was not returned by letting the time run out.
    EXPECT_LT(f.s.now() - t0, 0.5);
    std::vector<std::string> held(f.s.tnc.heldFrames.begin(), f.s.tnc.heldFrames.end());
    EXPECT_EQ(held, frames);
    EXPECT_EQ(f.s.op.errNum, 0);
}

TEST(TncReply, FlushKeepsFramesAndTheStartOfOne) {
    TncFixture f;
    f.s.cfg.tncPresent = true;
    // Holds one whole frame behind piled prompts, an error reply and junk to be thrown away, and a
    // frame that has only begun. The flush must tell these apart, since the cut one cannot be
    // completed if its start is lost.
    f.tnc->incoming = "\rcmd:cmd:N0ABC>ZOLT:>one\r?EH\rjunk\rcmd:N0DEF>ZO";
    flushTnc(f.s);
    std::vector<std::string> held(f.s.tnc.heldFrames.begin(), f.s.tnc.heldFrames.end());
    EXPECT_EQ(held, std::vector<std::string>{"N0ABC>ZOLT:>one"});
    EXPECT_EQ(f.s.tnc.tncRxBuffer, "N0DEF>ZO");
    // The reception loop takes the held frame first, then the rest as it completes.
    f.tnc->incoming = "LT:>two\r";
    EXPECT_EQ(nextReceivedLine(f.s), "N0ABC>ZOLT:>one");
    EXPECT_EQ(nextReceivedLine(f.s), "N0DEF>ZOLT:>two");
    EXPECT_FALSE(framesHeld(f.s));
}

// The reception loop reads each line into the room of the one before: whatever the lengths,
// the leading control characters, the piece of a frame kept from a flush and the frames
// held meanwhile, the lines are the TNC's lines, split at each CR, as a plain split finds
// them.
TEST(TncLink, ReceivedLinesAreTheTncsLinesInTheRoomOfTheLastOne) {
    // The fixed seed gives the same rounds on each run, so the round number in a failure is enough
    // to repeat it. pick(n) gives 0 to n - 1.
    std::mt19937 rng(1204);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
        TncFixture f;
        std::string kept = round % 3 == 0 ? "N0DEF>ZO" : "";  // as flushTnc leaves it
        std::vector<std::string> held;
        // Up to two frames, the higher number first, so a queue read from the wrong end would
        // show.
        for (int i = pick(3); i > 0; --i) held.push_back("N" + std::to_string(i) + "AB>ZOLT:>held");
        std::string printed;
        for (int i = 0; i < 30; ++i) {
            // About one line in six has 2500 to 2799 characters; the others have 0 to 139, so
            // empty lines occur too.
            int length = pick(6) == 0 ? 2500 + pick(300) : pick(140);  // some beyond kMaxTncLine
            for (int c = 0; c < length; ++c) {
                // Controls but CR, LF and text; the leading ones go, the rest are the line's.
                int kind = pick(12), control = pick(31);
                // Draws from 13 up are moved by one to leave out CR: 12 stays 12, 13 becomes 14
                // and 30 becomes 31. Each line therefore ends only at the CR added after the loop.
                printed += kind == 0   ? static_cast<char>(control < 13 ? control : control + 1)
                           : kind == 1 ? '\n'
                                       : static_cast<char>(' ' + pick(95));
            }
            printed += '\r';
        }
        std::vector<std::string> expected = held;
        // The kept piece joins the first printed line. Control characters that opened that line
        // are then inside it and must stay.
        std::string all = kept + printed;
        for (size_t start = 0; start < all.size();) {
            // The printed text ends in CR, so the search finds one for each start below the size.
            size_t cr = all.find('\r', start);
            std::string line = all.substr(start, cr - start);
            size_t drop = 0;
            while (drop < line.size() && static_cast<unsigned char>(line[drop]) < 32) ++drop;
            expected.push_back(line.substr(drop));
            start = cr + 1;
        }
        f.s.tnc.tncRxBuffer = kept;
        for (const auto& h : held) {
            f.s.tnc.heldFrames.push_back(h);
            // The byte count goes with the queue. Filling the queue by hand must keep both in
            // step, or the check for zero at the end would fail.
            f.s.tnc.heldBytes += h.size();
        }
        f.tnc->incoming = printed;
        std::vector<std::string> got;
        // Longer than any line made above, so characters left over from the earlier content would
        // show behind a shorter line. The same string then serves each read of the round.
        std::string line = std::string(3000, '#');  // a longer line read before
        while (got.size() < expected.size()) {
            nextReceivedLine(f.s, line);
            got.push_back(line);
        }
        ASSERT_EQ(got, expected) << "round " << round;
        EXPECT_EQ(f.s.tnc.heldBytes, 0u);
        EXPECT_TRUE(f.s.tnc.tncRxBuffer.empty());
    }
}

TEST(TncLink, AKeyTypedDuringALineStillLetsTheWaitRunOut) {
    TncFixture f;
    f.tnc->incoming = "N0ABC>ZOLT:half a li";
    f.s.io.keys().push("x");
    double t0 = f.s.now();
    EXPECT_EQ(readTncLine(f.s, 1), "N0ABC>ZOLT:half a li");
    EXPECT_NEAR(f.s.now() - t0, 1, 0.06);
    // The key is still queued: the read neither stopped for it nor took it.
    EXPECT_EQ(f.s.io.keys().read(), "x");
}

TEST(TncLink, OpenPortsSetsTheLineAndTheFirstBeacon) {
    TestStation ts;
    Station& s = ts.st();
    s.cfg.tncPort = "COM2:";
    s.cfg.auxPort = "COM1:";
    s.cfg.loranOn = true;
    s.cfg.tncPresent = false;
    double t0 = s.now();
    openPorts(s);
    EXPECT_EQ(s.op.mcrPort, 764);
    EXPECT_EQ(ts.com2().lastBaud, 9600);
    // The LORAN port gets its own speed, apart from the TNC's 9600.
    EXPECT_EQ(ts.com1().lastBaud, 600);
    EXPECT_EQ(ts.com2().written(), "");  // no TNC: no initialisation
    EXPECT_DOUBLE_EQ(s.tm.nextBeaconTime, t0 + 2);
    EXPECT_DOUBLE_EQ(s.tm.nextPosTime, t0 + 2);
}

TEST(TncLink, APortThatWillNotOpenIsReportedWhereTheOperatorLooks) {
    TestStation ts;
    Station& s = ts.st();
    std::vector<std::string> reports;
    // Collects the reports so that their number can be checked as well as their text: one failed
    // opening gives exactly one.
    ts.io().onReport = [&](const std::string& r) { reports.push_back(r); };
    ts.com1().openFails = true;
    s.cfg.tncPresent = false;
    openPorts(s);
    EXPECT_NE(ts.row(25).find(" TNC not reachable (COM1 scripted: no such device) "),
              std::string::npos);
    EXPECT_EQ(reports, std::vector<std::string>{"zolt: TNC not reachable (COM1 scripted: no such "
                                                "device); trying again"});
    EXPECT_EQ(s.op.errNum, err::kDeviceIo);
    EXPECT_FALSE(tncLinkDown(s));  // no TNC: nothing waits for it
    EXPECT_EQ(ts.com1().written(), "");
}

// An empty "sent" means that no UNPROTO command may go out at all.
struct PathCase {
    std::string typed, sent;
};

TEST(TncLink, ChangeUnprotoPath) {
    const PathCase cases[] = {
        {"none", "UNPROTO ZOLT\r"},
        {"WIDE2-2", "UNPROTO ZOLT VIA WIDE2-2\r"},
        {"", ""},
    };
    for (const auto& c : cases) {
        TncFixture f;
        f.tnc->replies = {{"UN ", "UNPROTO ZOLT VIA RELAY,WIDE\r\ncmd:"}};
        // The keys are typed only once the station reads after its query, so they answer the
        // question about the path and are not there too early.
        f.tnc->whenReadAfter("UN ", [&] {
            f.ts.type(c.typed);
            f.ts.key("ENTER");
        });
        changeUnprotoPath(f.s);
        std::string sent = f.tnc->all();
        // The setting takes the path the TNC reported, whatever is typed afterwards.
        EXPECT_EQ(f.s.cfg.unprotoPath, "RELAY,WIDE") << c.typed;
        if (!c.sent.empty()) {
            EXPECT_NE(sent.find(c.sent), std::string::npos) << c.typed;
        }
        // The first UNPROTO command must be the expected one, so a different one sent before it
        // fails too.
        EXPECT_EQ(sent.find("UNPROTO ZOLT"),
                  c.sent.empty() ? std::string::npos : sent.find(c.sent));
        EXPECT_EQ(right(sent, 5), "conv\r");
    }
}

struct RestoreCase {
    const char* file;  // nullptr: no RESTORE.TNC
    bool aea;
    std::string path;
    std::string sent;
};

TEST(TncLink, RestoreAtQuit) {
    // With a file, the header line is skipped, the others are sent, and a closing command follows
    // that depends on the TNC. Without one, the path is sent again less its GATE: "RELAY,GATE"
    // becomes "RELAY". ENTER alone stands for a beacon interval of 120.
    const RestoreCase cases[] = {
        {"header\r\nECHO ON\r\nMCOM ON\r\n", false, "RELAY",
         "\x03"
         "B E 120\rECHO ON\rMCOM ON\rAUTOLF ON\r\n"},
        {"header only\r\n", true, "RELAY",
         "\x03"
         "B E 120\rALFD ON\r\n"},
        {nullptr, false, "RELAY,GATE",
         "\x03"
         "B E 120\rUN ZOLT VIA RELAY\r"},
    };
    for (const auto& c : cases) {
        TncFixture f;
        f.s.cfg.tncAea = c.aea;
        f.s.cfg.unprotoPath = c.path;
        if (c.file) f.ts.writeFile("RESTORE.TNC", c.file);
        f.ts.key("ENTER");
        restoreTnc(f.s);
        EXPECT_EQ(f.tnc->all(), c.sent);
    }
    // A typed number replaces the 120. Here there is no file and the path is the fixture's own,
    // and no UN command follows.
    TncFixture f;
    f.ts.type("0");
    f.ts.key("ENTER");
    restoreTnc(f.s);
    EXPECT_EQ(f.tnc->all(),
              "\x03"
              "B E 0\r");
}

TEST(TncLink, TerminalPassesKeysUntilEscape) {
    TncFixture f;
    f.tnc->whenReadAfter("Echo ON", [&] {
        f.ts.type("ab");
        f.ts.key("BKSP");
        f.ts.key("ESC");
    });
    terminalMode(f.s, 'T', "Entering CMD: mode...");
    std::string sent = f.tnc->all();
    // Keys go out in the order typed, Backspace as \b, and Escape ends the mode with a Ctrl-C.
    EXPECT_NE(sent.find("Echo ON\rab\b\x03"), std::string::npos);
    EXPECT_EQ(right(sent, 5), "CONV\r");
    EXPECT_NE(f.ts.screen().find("ZOLT HAS RESUMED PROCESSING..."), std::string::npos);

    TncFixture g;  // Alt-X leaves without the closing commands
    g.tnc->whenReadAfter("Echo ON", [&] { g.ts.key("ALT-X"); });
    terminalMode(g.s, 'T', "Entering CMD: mode...");
    EXPECT_EQ(right(g.tnc->all(), 8), "Echo ON\r");
}

TEST(TncLink, SendStepWarnsAboutGateOnVhf) {
    for (bool hf : {false, true}) {
        TncFixture f;
        f.s.cfg.hfBand = hf;
        f.s.cfg.unprotoPath = "RELAY,GATE";
        double t0 = f.s.now();
        tncSendStep(f.s);
        // The step takes 0.2 s of station time on either band, with or without the warning.
        EXPECT_NEAR(f.s.now() - t0, 0.2, 0.002);
        EXPECT_EQ(f.ts.row(1).substr(59, 21), " Sending to TNC      ");
        bool warned =
            f.ts.row(10).find("You have GATE included in your VHF path!") != std::string::npos;
        EXPECT_EQ(warned, !hf);
        // Despite the notice on the screen, this step itself writes nothing to the TNC.
        EXPECT_EQ(f.tnc->all(), "");
    }
}

}  // namespace
}  // namespace zolt::testing
