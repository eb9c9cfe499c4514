/*
 * Draws rendered samples as strings of signs, so a square wave can be compared with a picture of
 * itself. Each test adds tones with a length in ticks, then pulls blocks of samples. Pulling is
 * what uses the queue up, so empty() is checked after enough samples have been taken.
 */
#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/speaker.h"

using zolt::platform::kTicksPerSecond;
using zolt::platform::ToneQueue;

namespace {

std::vector<int16_t> render(ToneQueue& q, int n) {
    // Starts at 123, which shape() draws as '+', so a sample the queue leaves unwritten cannot
    // pass for silence.
    std::vector<int16_t> out(static_cast<size_t>(n), 123);
    q.render(out.data(), n);
    return out;
}

// '+' high, '-' low, '0' silent.
std::string shape(const std::vector<int16_t>& s, size_t from, size_t n) {
    std::string r;
    for (size_t i = from; i < from + n; ++i) r += s[i] > 0 ? '+' : s[i] < 0 ? '-' : '0';
    return r;
}

TEST(ToneQueue, SquareWavesPlayInTurnForTheirTicksThenSilence) {
    const int rate = 8000;
    ToneQueue q(rate);
    q.add(1000, kTicksPerSecond / 100);  // 10 ms: 80 samples, 4 high then 4 low
    q.add(0, kTicksPerSecond / 200);     // a 40-sample rest
    q.add(2000, kTicksPerSecond / 400);  // 20 samples, 2 and 2
    auto s = render(q, 200);
    EXPECT_EQ(shape(s, 0, 16), "++++----++++----");
    EXPECT_EQ(shape(s, 72, 8), "++++----");
    EXPECT_EQ(shape(s, 80, 40), std::string(40, '0'));
    EXPECT_EQ(shape(s, 120, 8), "++--++--");
    EXPECT_EQ(shape(s, 136, 4), "++--");
    EXPECT_EQ(shape(s, 140, 60), std::string(60, '0'));
    EXPECT_TRUE(q.empty());
}

TEST(ToneQueue, TonesNoSpeakerCanSoundAreRests) {
    // 20 kHz is what the program plays for silence between Morse elements.
    for (double f : {10.0, 20000.0, 50000.0}) {
        // 20000 Hz is below half the 44100 rate, so the sampling limit alone does not explain its
        // silence.
        ToneQueue q(44100);
        q.add(f, kTicksPerSecond / 100);
        auto s = render(q, 441);
        EXPECT_EQ(shape(s, 0, 441), std::string(441, '0')) << f;
        EXPECT_TRUE(q.empty());
    }
}

TEST(ToneQueue, ATonePulledInPiecesIsUnbroken) {
    ToneQueue q(8000);
    q.add(1000, kTicksPerSecond / 100);
    // The cut after 6 samples falls inside a low half: a ends with two lows and b has to begin
    // with the other two.
    auto a = render(q, 6), b = render(q, 100);
    EXPECT_EQ(shape(a, 0, 6) + shape(b, 0, 10), "++++----++++----");
}

TEST(ToneQueue, NothingToPlayForNoTimeAndEndlessOnesAreCapped) {
    ToneQueue q(8000);
    q.add(1000, 0);
    q.add(1000, -5);
    EXPECT_TRUE(q.empty());
    q.add(1000, 1e12);
    EXPECT_FALSE(q.empty());
    std::vector<int16_t> block(8000);
    // 3600 blocks of one second each: the cap must let the queue run dry within an hour of sound.
    for (int i = 0; i < 3600; ++i) q.render(block.data(), 8000);
    EXPECT_TRUE(q.empty());
}

}  // namespace
