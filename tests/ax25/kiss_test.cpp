/*
 * Checks KISS framing in both directions: encode turns a port, a command and data into one
 * delimited, escaped frame, and Decoder turns a byte stream back into such triples through a
 * callback. The decoder keeps its state and counters between calls to feed, so streams are tried
 * both whole and one byte at a time. Damaged, oversize and interrupted input must cost the frame
 * concerned and leave the following one intact.
 */
#include "ax25/kiss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ax25_bytes.h"

namespace zolt::ax25::kiss {
namespace {

using testing::addr;
using testing::bytes;

struct Got {
    int port, command;
    std::string data;
    bool operator==(const Got&) const = default;
};

// Collects what the decoder reports for one stretch of input. The decoder belongs to the caller,
// so a frame left open by one call carries on in the next. The data is copied into a string
// because the sink gets just a view.
std::vector<Got> decode(Decoder& d, const std::string& wire, bool byteByByte = false) {
    std::vector<Got> got;
    auto sink = [&](uint8_t port, uint8_t command, std::string_view data) {
        got.push_back({port, command, std::string(data)});
    };
    if (byteByByte)
        for (char c : wire) d.feed(std::string_view(&c, 1), sink);
    else
        d.feed(wire, sink);
    return got;
}

TEST(Kiss, EncodesTheTypeByteAndEscapes) {
    // The type byte holds the port in its high four bits and the command in the low four, so port
    // 1 with command 1 is 0x11.
    EXPECT_EQ(encode(0, kData, "ab"), bytes({0xC0, 0x00, 'a', 'b', 0xC0}));
    EXPECT_EQ(encode(0, kData, bytes({0xC0, 0xDB, 0xDC})),
              bytes({0xC0, 0x00, 0xDB, 0xDC, 0xDB, 0xDD, 0xDC, 0xC0}));
    EXPECT_EQ(encode(1, kTxDelay, bytes({30})), bytes({0xC0, 0x11, 30, 0xC0}));
    EXPECT_EQ(encode(0, kPersistence, bytes({63})), bytes({0xC0, 0x02, 63, 0xC0}));
    EXPECT_EQ(encode(0, kSlotTime, bytes({10})), bytes({0xC0, 0x03, 10, 0xC0}));
    // Port 12's data frames have the type byte C0, which is escaped too.
    EXPECT_EQ(encode(12, kData, "x"), bytes({0xC0, 0xDB, 0xDC, 'x', 0xC0}));
    // The return command is the whole type byte 0xFF, even though port 0 is passed.
    EXPECT_EQ(encode(0, kReturn, ""), bytes({0xC0, 0xFF, 0xC0}));
}

TEST(Kiss, DecodesStreamsOfEveryShape) {
    std::string big(kMaxFrameBytes + 1, 'x');
    std::string full(kMaxFrameBytes, 'y');
    struct Case {
        const char* what;
        std::string wire;
        std::vector<Got> frames;
        Counters counts;
    };
    // The counts stand in the order frames, badEscape, oversize, noise. One FEND both closes a
    // frame and opens the next, and empty frames between FENDs are not reported. A bad escape
    // drops the whole frame: in 'a', FESC, 'A', 'b' nothing comes out, and decoding resumes with
    // 'c' after the next FEND.
    const Case cases[] = {
        {"one frame", bytes({0xC0, 0x00, 'a', 'b', 'c', 0xC0}), {{0, 0, "abc"}}, {1, 0, 0, 0}},
        {"FENDs back to back",
         bytes({0xC0, 0xC0, 0xC0, 0x00, 'a', 0xC0, 0xC0}),
         {{0, 0, "a"}},
         {1, 0, 0, 0}},
        {"noise before the first FEND",
         bytes({'x', 'y', 'z', 0xC0, 0x00, 'a', 0xC0}),
         {{0, 0, "a"}},
         {1, 0, 0, 3}},
        {"escapes",
         bytes({0xC0, 0x00, 0xDB, 0xDC, 0xDB, 0xDD, 0xC0}),
         {{0, 0, bytes({0xC0, 0xDB})}},
         {1, 0, 0, 0}},
        {"an escape of another byte",
         bytes({0xC0, 0x00, 'a', 0xDB, 'A', 'b', 0xC0, 0x00, 'c', 0xC0}),
         {{0, 0, "c"}},
         {1, 1, 0, 0}},
        {"a lone FESC before the FEND",
         bytes({0xC0, 0x00, 'a', 0xDB, 0xC0, 0x00, 'c', 0xC0}),
         {{0, 0, "c"}},
         {1, 1, 0, 0}},
        {"TFEND and TFESC unescaped are data",
         bytes({0xC0, 0x00, 0xDC, 0xDD, 0xC0}),
         {{0, 0, bytes({0xDC, 0xDD})}},
         {1, 0, 0, 0}},
        {"port and command",
         bytes({0xC0, 0x12, 7, 0xC0, 0xC0, 0xFF, 0xC0}),
         {{1, 2, bytes({7})}, {15, 15, ""}},
         {2, 0, 0, 0}},
        {"a type byte alone", bytes({0xC0, 0x00, 0xC0}), {{0, 0, ""}}, {1, 0, 0, 0}},
        {"too long, then a good one",
         bytes({0xC0, 0x00}) + big + bytes({0xC0, 0x00, 'o', 'k', 0xC0}),
         {{0, 0, "ok"}},
         {1, 0, 1, 0}},
        {"the longest frame",
         bytes({0xC0, 0x00}) + full + bytes({0xC0}),
         {{0, 0, full}},
         {1, 0, 0, 0}},
        {"half a frame", bytes({0xC0, 0x00, 'a', 'b'}), {}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Fed slowly, an escape pair is split between two calls, so the pending FESC has to be
        // remembered in the decoder.
        for (bool slow : {false, true}) {
            Decoder d;
            EXPECT_EQ(decode(d, c.wire, slow), c.frames) << c.what;
            const Counters& n = d.counters();
            EXPECT_EQ(n.frames, c.counts.frames) << c.what;
            EXPECT_EQ(n.badEscape, c.counts.badEscape) << c.what;
            EXPECT_EQ(n.oversize, c.counts.oversize) << c.what;
            EXPECT_EQ(n.noise, c.counts.noise) << c.what;
        }
    }
}

TEST(Kiss, AHalfFrameIsForgottenWhenTheLinkIsReopened) {
    Decoder d;
    EXPECT_TRUE(decode(d, bytes({0xC0, 0x00, 'h', 'a', 'l', 'f'})).empty());
    EXPECT_TRUE(d.midFrame());
    // Without the reset, the 'f' that comes next would be joined to "half" and delivered as a
    // frame.
    d.reset();
    EXPECT_FALSE(d.midFrame());
    // The new connection's first bytes close nothing: "ok" alone comes out.
    EXPECT_EQ(decode(d, bytes({'f', 0xC0, 0x00, 'o', 'k', 0xC0})),
              (std::vector<Got>{{0, 0, "ok"}}));
    // The 'f' alone is noise, as it arrives before a FEND; the bytes dropped by the reset are not
    // counted.
    EXPECT_EQ(d.counters().noise, 1u);
}

TEST(Kiss, AFloodNeverHoldsMoreThanOneFrame) {
    Decoder d;
    std::string endless(1 << 20, 'x');
    auto got = decode(d, bytes({0xC0, 0x00}) + endless);
    EXPECT_TRUE(got.empty());
    // A frame that is too long counts once, however many bytes follow the limit.
    EXPECT_EQ(d.counters().oversize, 1u);
    std::string frames;
    for (int i = 0; i < 10000; ++i) frames += encode(0, kData, "frame");
    // The decoder is still inside the endless frame here; the leading FEND ends it, and then each
    // of the 10000 frames must come out.
    EXPECT_EQ(decode(d, bytes({0xC0}) + frames).size(), 10000u);
}

TEST(Kiss, EncodedFramesDecodeToThemselves) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    Decoder d;
    // The first payload has each byte value once, FEND and FESC among them. The second starts at
    // value 190, two bytes before FEND (192), so its escapes fall at other offsets.
    auto got = decode(d, encode(3, kData, all) + encode(0, kData, all.substr(190)));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Got{3, 0, all}));
    EXPECT_EQ(got[1], (Got{0, 0, all.substr(190)}));
}

}  // namespace
}  // namespace zolt::ax25::kiss
