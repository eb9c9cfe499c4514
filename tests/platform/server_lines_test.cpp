/*
 * Pins the text exchanged with a packet server: the login line with its numeric pass code, the
 * replies to it, packet lines in both directions and the range filter. Those helpers are plain
 * functions, checked against exact strings. Incoming bytes go through ServerLineReader, which
 * keeps state between feed() calls, so its tests feed pieces in order through linesOf and then
 * read the counters of dropped and cut-off lines.
 */
#include "platform/server_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolt::platform {
namespace {

// The pass code against values worked by hand from the hash; the independent check of a
// longer table is tests/e2e/net_pass_code.sh.
TEST(ServerLines, PassCodeIgnoresSsidAndCase) {
    // The hash takes the part before the hyphen in upper case, so these spellings of one call
    // share one number. The "AB" and "ABC" checks below come to 0x32A0 (12960) and 0x71A0 (29088).
    int plain = passCode("N0ZZZ");
    EXPECT_EQ(passCode("n0zzz"), plain);
    EXPECT_EQ(passCode("N0ZZZ-9"), plain);
    EXPECT_EQ(passCode("N0ZZZ-"), plain);
    // No characters: the starting value without its top bit.
    EXPECT_EQ(passCode(""), 0x73E2 & 0x7FFF);
    // "AB": 0x73E2 ^ 0x4100 ^ 0x42.
    EXPECT_EQ(passCode("AB"), (0x73E2 ^ 0x4100 ^ 0x42) & 0x7FFF);
    // An odd length: the last character only goes into the high byte.
    EXPECT_EQ(passCode("ABC"), (0x73E2 ^ 0x4100 ^ 0x42 ^ 0x4300) & 0x7FFF);
}

TEST(ServerLines, LoginLineAndItsMaskedForm) {
    std::string line = loginLine("N0ZZZ-9", "12345", "6.0.0", "r/38.98/-76.48/100");
    EXPECT_EQ(line, "user N0ZZZ-9 pass 12345 vers ZOLT 6.0.0 filter r/38.98/-76.48/100\r\n");
    // An empty filter takes the word "filter" with it; the CR LF stays.
    EXPECT_EQ(loginLine("N0ZZZ", "-1", "6.0.0", ""), "user N0ZZZ pass -1 vers ZOLT 6.0.0\r\n");
    std::string masked = maskPass(line);
    EXPECT_EQ(masked.find("12345"), std::string::npos);
    EXPECT_EQ(masked, "user N0ZZZ-9 pass ***** vers ZOLT 6.0.0 filter r/38.98/-76.48/100\r\n");
    // The mask is five asterisks whatever the length of the code, so the three digits here don't
    // show as three.
    EXPECT_EQ(maskPass("user X pass 999\r\n"), "user X pass *****\r\n");
    EXPECT_EQ(maskPass("no secret here"), "no secret here");
}

TEST(ServerLines, LoginReplies) {
    struct Case {
        const char* line;
        LoginReply::Kind kind;
        // Empty when the reply names no server; the kind is read all the same.
        const char* server;
    } cases[] = {
        {"# logresp N0ZZZ verified, server TESTHUB", LoginReply::Kind::Verified, "TESTHUB"},
        {"# logresp N0ZZZ unverified, server T2X", LoginReply::Kind::Unverified, "T2X"},
        {"# logresp N0ZZZ unverified", LoginReply::Kind::Unverified, ""},
        {"# logresp N0ZZZ refused, server T2X", LoginReply::Kind::Refused, "T2X"},
        {"# logresp", LoginReply::Kind::None, ""},
        {"# netsim 6.0.0 keep-alive", LoginReply::Kind::None, ""},
        {"N0ZZZ>ZOLT:# logresp X verified", LoginReply::Kind::None, ""},
        {"", LoginReply::Kind::None, ""},
    };
    for (const auto& c : cases) {
        // The words count as a reply only at the start of the line and with a status after them.
        // Inside a packet's text they give None, so a station's comment isn't taken for the
        // server's answer.
        auto r = readLoginReply(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.server, c.server) << c.line;
    }
}

TEST(ServerLines, PacketLinesBothWays) {
    EXPECT_EQ(packetLine("N0ZZZ-9", "ZOLT", "!3858.80N/07628.80W-"),
              "N0ZZZ-9>ZOLT,TCPIP*:!3858.80N/07628.80W-\r\n");
    struct Case {
        const char* line;
        // The expected source is in upper case with its SSID kept; an empty string means the line
        // was not accepted as a packet.
        const char* source;
    } cases[] = {
        {"N1ABC-7>ZOLT,WIDE1-1,qAR,N2GATE:!3858.80N/07628.80W-", "N1ABC-7"},
        {"n1abc>ZOLT:>status", "N1ABC"},
        {">ZOLT:x", ""},               // no source
        {"N1ABC ZOLT:x", ""},          // no ">"
        {"N1ABC>ZOLT", ""},            // no information field
        {"N1ABC>:x", ""},              // no destination
        {"N1A BC>ZOLT:x", ""},         // not a callsign
        {"N1ABCDEFGHI>ZOLT:x", ""},    // too long for a callsign
    };
    for (const auto& c : cases) EXPECT_EQ(packetSource(c.line), c.source) << c.line;
}

TEST(ServerLines, RangeFilterIsEastPositiveAndBounded) {
    // Longitude goes in west-positive and comes out with its sign turned. The range goes from
    // miles to kilometres and is held to 50..500: 64 * 1.609 gives 103, 1 is raised to 50 and 8192
    // is cut to 500.
    EXPECT_EQ(rangeFilter(38.98, 76.48, 64), "r/38.98/-76.48/103");
    EXPECT_EQ(rangeFilter(-33.5, -151.25, 1), "r/-33.50/151.25/50");
    // Turning the sign of a zero longitude must not leave "-0.00" in the filter.
    EXPECT_EQ(rangeFilter(0, 0, 8192), "r/0.00/0.00/500");
}

// Returns just the lines this piece completed: out starts empty on each call, while r carries an
// unfinished line over to the next.
std::vector<std::string> linesOf(ServerLineReader& r, const std::string& bytes) {
    std::vector<std::string> out;
    r.feed(bytes, out);
    return out;
}

TEST(ServerLineReader, LineEndsAndPieces) {
    ServerLineReader r;
    EXPECT_EQ(linesOf(r, "# hub 1\r\nA>B:x\nA>B:"), (std::vector<std::string>{"# hub 1", "A>B:x"}));
    // The line end is split between two pieces: nothing comes out until the LF arrives, and the CR
    // must not end up in the text.
    EXPECT_EQ(linesOf(r, "y\r"), std::vector<std::string>{});
    EXPECT_EQ(linesOf(r, "\n"), std::vector<std::string>{"A>B:y"});
    // A lone LF is an empty line, which is delivered and not counted as dropped.
    EXPECT_EQ(linesOf(r, "\n"), std::vector<std::string>{""});
    EXPECT_EQ(r.dropped(), 0u);
}

// A line of exactly the limit passes; one byte more and it goes, whatever its length, and
// the next line is read as usual.
TEST(ServerLineReader, OverLongLinesAreDroppedAndCounted) {
    ServerLineReader r;
    // The limit is on the text without its line end, so kMaxLine characters plus CR LF still pass.
    const std::string fits(ServerLineReader::kMaxLine, 'a');
    EXPECT_EQ(linesOf(r, fits + "\r\n"), std::vector<std::string>{fits});
    EXPECT_TRUE(linesOf(r, fits + "b\r\n").empty());
    std::string huge(64 * 1024, 'z');
    // These pieces make up 1 MiB without a line end, which is one over-long line: it adds one to
    // tooLong(), not one per piece. With the "b" line above that makes 2.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(linesOf(r, huge).empty());
    EXPECT_EQ(linesOf(r, "\nA>B:ok\n"), std::vector<std::string>{"A>B:ok"});
    EXPECT_EQ(r.tooLong(), 2u);
    EXPECT_EQ(r.withControl(), 0u);
}

TEST(ServerLineReader, ControlBytesDropTheLine) {
    // The first case gives its length of 8 because a plain literal would stop at the NUL. A tab,
    // and a CR with no LF after it, count as control bytes too.
    const std::string cases[] = {
        std::string("A>B:x\0y\n", 8), "A>B:\x1b[2Jx\n", "A>B:x\ry\n", "A>B:\x03\n", "\t\n",
    };
    for (const auto& c : cases) {
        ServerLineReader r;
        EXPECT_TRUE(linesOf(r, c + "A>B:next\n") == std::vector<std::string>{"A>B:next"})
            << testing::PrintToString(c);
        EXPECT_EQ(r.withControl(), 1u);
    }
    // Bytes from 128 up are text (UTF-8 comments).
    ServerLineReader r;
    EXPECT_EQ(linesOf(r, "A>B:caf\xc3\xa9\n"), std::vector<std::string>{"A>B:caf\xc3\xa9"});
}

TEST(ServerLineReader, AConnectionEndingInMidLineLosesOnlyThatLine) {
    ServerLineReader r;
    EXPECT_EQ(linesOf(r, "A>B:one\nA>B:tw"), std::vector<std::string>{"A>B:one"});
    // reset() throws the half line away. Without it the next bytes would join on and give
    // "A>B:two"; here "o" stands as a line of its own.
    r.reset();
    EXPECT_EQ(r.cutOff(), 1u);
    EXPECT_EQ(linesOf(r, "o\nA>B:three\n"), (std::vector<std::string>{"o", "A>B:three"}));
    r.reset();
    EXPECT_EQ(r.cutOff(), 1u);  // nothing was under way
}

}  // namespace
}  // namespace zolt::platform
