/*
 * Checks the AX.25 address parser and the frame encoder and decoder against bytes spelled out by
 * hand, so that a mistake shared by both directions still shows. Text goes through parseAddress to
 * a call and SSID and back through addressText; frames go from uiFrame through encodeFrame to the
 * wire, and wire bytes go through decodeFrame into a Frame. The refusal tests pin the limits on
 * each side and what the caller's output holds after a failure.
 */
#include "ax25/ax25.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ax25_bytes.h"

namespace zolt::ax25 {
namespace {

using testing::addr;
using testing::bytes;

TEST(Ax25Address, TakesWhatATncTakes) {
    struct Case {
        const char* text;
        bool ok;
        const char* call;
        int ssid;
        const char* back;
    };
    // A call has one to six letters or digits, and the SSID runs from 0 to 15. Lower case is
    // raised on input. A suffix of "-0" names the same station as no suffix, so N0ABC-0 comes back
    // as N0ABC.
    const Case cases[] = {
        {"N0ABC", true, "N0ABC", 0, "N0ABC"},
        {"n0abc-7", true, "N0ABC", 7, "N0ABC-7"},
        {"WIDE2-2", true, "WIDE2", 2, "WIDE2-2"},
        {"N0ABC-0", true, "N0ABC", 0, "N0ABC"},
        {"KD9XYZ-15", true, "KD9XYZ", 15, "KD9XYZ-15"},
        {"", false, "", 0, ""},
        {"KD9XYZA", false, "", 0, ""},
        {"N0ABC-16", false, "", 0, ""},
        {"N0ABC-", false, "", 0, ""},
        {"-3", false, "", 0, ""},
        {"N0ABC-123", false, "", 0, ""},
        {"N0 AB", false, "", 0, ""},
        {"N0ABC*", false, "", 0, ""},
        {"N0-ABC", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        Address a;
        ASSERT_EQ(parseAddress(c.text, a), c.ok) << c.text;
        // The other columns of a refused row are fillers; what a failed parse leaves in the
        // address is not checked.
        if (!c.ok) continue;
        EXPECT_EQ(a.call, c.call) << c.text;
        EXPECT_EQ(a.ssid, c.ssid) << c.text;
        EXPECT_EQ(addressText(a), c.back) << c.text;
    }
}

TEST(Ax25Frame, AUiFrameHasTheExactBytesOnTheWire) {
    Frame f = uiFrame({"ZOLT"}, {"N0ABC", 7}, {{"RELAY"}, {"WIDE2", 1}}, "!4903.50N/07201.75W-");
    std::string out;
    ASSERT_TRUE(encodeFrame(f, out));
    // The destination goes first on the wire, then the source. The seventh byte of an address is
    // 0x60 plus twice the SSID, plus 0x80 for the C or H bit and 1 on the last address: SSID 7
    // gives 0x60 + 0x0E = 0x6E.
    std::string want = addr("ZOLT", 0xE0)     // C bit: a command
                       + addr("N0ABC", 0x6E)  // SSID 7, C clear
                       + addr("RELAY", 0x60)  // not repeated yet
                       + addr("WIDE2", 0x63)  // SSID 1 and the end bit
                       + bytes({0x03, 0xF0}) + "!4903.50N/07201.75W-";
    EXPECT_EQ(out, want);
    // Without digipeaters the end bit sits on the source.
    out.clear();
    ASSERT_TRUE(encodeFrame(uiFrame({"XX1234"}, {"N0ABC"}, {}, ">hi"), out));
    EXPECT_EQ(out, addr("XX1234", 0xE0) + addr("N0ABC", 0x61) + bytes({0x03, 0xF0}) + ">hi");
}

TEST(Ax25Frame, RefusesWhatCannotBeEncoded) {
    std::string out;
    Frame f = uiFrame({"ZOLT"}, {"N0ABC"}, {}, "x");
    // Five copies of a good frame get one fault each, so a wrong acceptance points to a single
    // field.
    std::vector<Frame> bad(5, f);
    bad[0].source.ssid = 16;
    bad[1].dest.call = "n0abc";
    bad[2].digis.assign(9, Address{"RELAY"});
    bad[3].info.assign(kMaxInfo + 1, 'x');
    bad[4].dest.call = "";
    for (const auto& b : bad) {
        EXPECT_FALSE(encodeFrame(b, out));
        EXPECT_EQ(out, "");
    }
    f.digis.assign(8, Address{"RELAY"});
    f.info.assign(kMaxInfo, 'x');
    EXPECT_TRUE(encodeFrame(f, out));
    // Destination, source and eight digipeaters are ten addresses of 7 bytes; control and PID add
    // the 2.
    EXPECT_EQ(out.size(), 10 * 7 + 2 + kMaxInfo);
}

TEST(Ax25Frame, DecodesHBitsCommandBitsAndFrameKinds) {
    std::string wire = addr("ZOLT", 0xE0) + addr("N0ABC", 0x6E) + addr("RELAY", 0xE0) +
                       addr("WIDE2", 0x63) + bytes({0x03, 0xF0}) + "hello";
    Frame f;
    ASSERT_EQ(decodeFrame(wire, f), DecodeError::None);
    EXPECT_EQ(addressText(f.dest), "ZOLT");
    EXPECT_EQ(addressText(f.source), "N0ABC-7");
    ASSERT_EQ(f.digis.size(), 2u);
    // For a digipeater the flag is the H bit, the top bit of its last byte: 0xE0 has it, 0x63 does
    // not.
    EXPECT_TRUE(f.digis[0].flag);
    EXPECT_FALSE(f.digis[1].flag);
    EXPECT_EQ(addressText(f.digis[1]), "WIDE2-1");
    // A command has the C bit set on the destination (0xE0) and clear on the source (0x6E).
    EXPECT_TRUE(f.isCommand());
    EXPECT_EQ(f.kind(), FrameKind::Ui);
    EXPECT_EQ(f.pid, 0xF0);
    EXPECT_EQ(f.info, "hello");

    struct Kind {
        int control;
        FrameKind kind;
        bool pid;
    };
    const Kind kinds[] = {
        {0x03, FrameKind::Ui, true}, {0x13, FrameKind::Ui, true},  // with the poll bit
        {0x00, FrameKind::I, true},  {0x22, FrameKind::I, true},  {0x01, FrameKind::S, false},
        {0x2F, FrameKind::U, false}, {0x43, FrameKind::U, false},  // SABM, DISC
    };
    std::string head = addr("N0WX", 0xE0) + addr("N0ABC", 0x61);
    for (const auto& k : kinds) {
        Frame g;
        // The control byte is added as a char, so that 0x00 becomes a real byte of the frame.
        // Without a PID the "z" follows control directly and must still land in info.
        std::string w = head + static_cast<char>(k.control) + (k.pid ? "\xF0" : "") + "z";
        ASSERT_EQ(decodeFrame(w, g), DecodeError::None) << k.control;
        EXPECT_EQ(g.kind(), k.kind) << k.control;
        EXPECT_EQ(g.pid, k.pid ? 0xF0 : -1) << k.control;
        EXPECT_EQ(g.info, "z") << k.control;
        std::string again;
        ASSERT_TRUE(encodeFrame(g, again));
        EXPECT_EQ(again, w);
    }
}

TEST(Ax25Frame, BrokenAddressFieldsAreRefused) {
    std::string ctl = bytes({0x03, 0xF0});
    std::string many;
    for (int i = 0; i < 69; ++i) many += addr("RELAY", 0x60);
    many += addr("WIDE", 0x61);
    struct Case {
        const char* what;
        std::string wire;
        DecodeError e;
    };
    // Each row is broken in one way and names the error expected for it. In "end bit inside a
    // call" the first byte is 0x9D: 'N' shifted left is 0x9C, and the stray low bit makes it odd.
    const Case cases[] = {
        {"empty", "", DecodeError::TooShort},
        {"two addresses only", addr("ZOLT", 0xE0) + addr("N0ABC", 0x61), DecodeError::TooShort},
        {"no PID", addr("ZOLT", 0xE0) + addr("N0ABC", 0x61) + "\x03", DecodeError::TooShort},
        {"end bit on the destination", addr("ZOLT", 0xE1) + addr("N0ABC", 0x61) + ctl,
         DecodeError::TooFewAddresses},
        {"no end bit", addr("ZOLT", 0xE0) + addr("N0ABC", 0x60) + addr("RELAY", 0x60),
         DecodeError::NoAddressEnd},
        {"70 addresses", many + ctl, DecodeError::TooManyAddresses},
        {"eleven addresses", many.substr(0, 10 * 7) + addr("WIDE", 0x61) + ctl,
         DecodeError::TooManyAddresses},
        {"lower case", addr("ZOLT", 0xE0) + addr("n0abc", 0x61) + ctl, DecodeError::BadCallsign},
        {"a gap", addr("ZOLT", 0xE0) + addr("N0 ABC", 0x61) + ctl, DecodeError::BadCallsign},
        {"all spaces", addr("ZOLT", 0xE0) + addr("", 0x61) + ctl, DecodeError::BadCallsign},
        {"end bit inside a call",
         addr("ZOLT", 0xE0) + std::string("\x9D\x60\x82\x84\x86\x40\x61", 7) + ctl,
         DecodeError::BadCallsign},
        {"punctuation", addr("ZOLT", 0xE0) + addr("N0A*C", 0x61) + ctl, DecodeError::BadCallsign},
    };
    for (const auto& c : cases) {
        Frame f;
        // A refused frame must not overwrite what the caller already had in info.
        f.info = "untouched";
        EXPECT_EQ(decodeFrame(c.wire, f), c.e) << c.what;
        EXPECT_EQ(f.info, "untouched") << c.what;
    }
    // Ten addresses are the most there can be.
    Frame f;
    // Nine addresses from the long run plus WIDE with the end bit make ten; the first two are
    // destination and source, which leaves eight digipeaters.
    EXPECT_EQ(decodeFrame(many.substr(0, 9 * 7) + addr("WIDE", 0x61) + ctl, f), DecodeError::None);
    EXPECT_EQ(f.digis.size(), 8u);
}

}  // namespace
}  // namespace zolt::ax25
